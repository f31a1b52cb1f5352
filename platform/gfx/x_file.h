#pragma once
// The .x model format, text and binary (32- or 64-bit floats): templates, and data objects with
// their names, template identifiers, children in file order, references to other objects, and
// member data laid out as the binary template layout gives it (so a text file yields the same
// bytes as its binary twin). The default templates are known without being declared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vant {

struct XObject {
    struct Child {
        std::unique_ptr<XObject> object;   // a data object written inside this one
        std::string reference;             // or a reference { Name } to one written elsewhere
        bool is_reference() const { return object == nullptr; }
    };

    std::string template_name;      // as written: "Frame", "Mesh"...
    std::string name;               // may be empty
    std::vector<uint8_t> data;      // members; a string member takes 4 zero bytes here
    std::vector<std::string> strings;   // string members in order
    std::vector<Child> children;

    // "TID_D3DRMFrame" and the like for the default templates; "TID_" & name otherwise.
    std::string template_id() const;
    // Copies bytes of the member data from an offset; false when they are not all there.
    bool data_at(size_t offset, void* out, size_t bytes) const;
};

class XFile {
public:
    // False for a file that is not a .x file or is cut short or malformed; error says where.
    bool parse(const uint8_t* data, size_t size, std::string* error = nullptr);
    bool load(const std::string& path, std::string* error = nullptr);

    // Top-level data objects in file order.
    const std::vector<std::unique_ptr<XObject>>& objects() const { return objects_; }
    // The data object a reference names (searched at every depth); nullptr when none.
    const XObject* resolve(const std::string& name) const;
    const XObject* resolve(const XObject::Child& child) const {
        return child.is_reference() ? resolve(child.reference) : child.object.get();
    }

private:
    std::vector<std::unique_ptr<XObject>> objects_;
};

}  // namespace vant
