// Reading .x files: one token stream for both encodings, then one parser that lays every data
// object's members out in binary template order.
#include "platform/gfx/x_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "runtime/atomic_file.h"
#include "runtime/number_text.h"

namespace vant {
namespace {

// The published default templates, in the format's own text form.
const char* const kDefaultTemplates = R"(xof 0302txt 0032
template Vector { FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { FLOAT u; FLOAT v; }
template Matrix4x4 { array FLOAT matrix[16]; }
template ColorRGBA { FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { DWORD index; ColorRGBA indexColor; }
template Boolean { WORD truefalse; }
template Boolean2d { Boolean u; Boolean v; }
template MaterialWrap { Boolean u; Boolean v; }
template TextureFilename { STRING filename; }
template Material { ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor; [...] }
template MeshFace { DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices]; }
template MeshFaceWraps { DWORD nFaceWrapValues; array Boolean2d faceWrapValues[nFaceWrapValues]; }
template MeshTextureCoords { DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords]; }
template MeshMaterialList { DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material] }
template MeshNormals { DWORD nNormals; array Vector normals[nNormals]; DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals]; }
template MeshVertexColors { DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors]; }
template Mesh { DWORD nVertices; array Vector vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...] }
template FrameTransformMatrix { Matrix4x4 frameMatrix; }
template Frame { [...] }
template FloatKeys { DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { DWORD time; FloatKeys tfkeys; }
template AnimationKey { DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys]; }
template AnimationOptions { DWORD openclosed; DWORD positionquality; }
template Animation { [...] }
template AnimationSet { [Animation] }
template AnimTicksPerSecond { DWORD AnimTicksPerSecond; }
template Header { WORD major; WORD minor; DWORD flags; }
template XSkinMeshHeader { WORD nMaxSkinWeightsPerVertex; WORD nMaxSkinWeightsPerFace; WORD nBones; }
template VertexDuplicationIndices { DWORD nIndices; DWORD nOriginalVertices; array DWORD indices[nIndices]; }
template SkinWeights { STRING transformNodeName; DWORD nWeights; array DWORD vertexIndices[nWeights]; array FLOAT weights[nWeights]; Matrix4x4 matrixOffset; }
)";

// The vocabulary both tokenizers share, so the parser need not know which encoding it reads. End
// is never put in the token list; peek hands it out once the list is used up.
enum class Tok { Name, String, Integer, Float, Guid, OBrace, CBrace, OBracket, CBracket, Comma, Semicolon, Dot, Template, Array, End };

// A double holds each 32-bit integer exactly, so one number field serves counts, indices and
// floats alike.
struct Token {
    Tok kind = Tok::End;
    std::string text;   // names, strings
    double number = 0;
};

// The casts matter: the ctype functions are undefined for a negative char, which a byte above 127
// can be.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// Digits, '-' and '.' may follow the first character but not start a name, so Box-01.a is one name
// while -01 is read as a number.
bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// Cuts the text after the header into tokens, dropping white space and comments that run to the
// end of the line. It checks only the shape of single tokens; their order is the parser's
// business.
bool tokenize_text(const char* p, const char* end, std::vector<Token>& out, std::string& error) {
    while (p < end) {
        char c = *p;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++p;
        } else if (c == '#' || (c == '/' && p + 1 < end && p[1] == '/')) {
            while (p < end && *p != '\n') ++p;
        } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ';') {
            static const std::map<char, Tok> kinds = {{'{', Tok::OBrace}, {'}', Tok::CBrace}, {'[', Tok::OBracket},
                                                      {']', Tok::CBracket}, {',', Tok::Comma}, {';', Tok::Semicolon}};
            out.push_back({kinds.at(c), {}, 0});
            ++p;
        } else if (c == '<') {
            // The text between the brackets is kept, but the parser only steps over GUIDs and
            // matches templates by name.
            const char* close = static_cast<const char*>(std::memchr(p, '>', end - p));
            if (!close) return error = "unclosed GUID", false;
            out.push_back({Tok::Guid, std::string(p + 1, close), 0});
            p = close + 1;
        } else if (c == '"') {
            // There are no escapes: the string runs to the next quote, and braces or semicolons
            // inside it stay text.
            const char* close = static_cast<const char*>(std::memchr(p + 1, '"', end - p - 1));
            if (!close) return error = "unclosed string", false;
            out.push_back({Tok::String, std::string(p + 1, close), 0});
            p = close + 1;
        } else if (c == '.') {
            out.push_back({Tok::Dot, {}, 0});
            ++p;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') {
            const char* start = p++;
            bool is_float = false;
            // A sign continues the number only straight after an exponent letter: 1e-5 is one
            // token, whereas 1-2 gives 1 and then -2.
            while (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'e' || *p == 'E' ||
                               ((*p == '-' || *p == '+') && (p[-1] == 'e' || p[-1] == 'E')))) {
                // The flag decides between Integer and Float. Values accept either, but a literal
                // array size in a template must be an Integer.
                is_float |= *p == '.' || *p == 'e' || *p == 'E';
                ++p;
            }
            std::string number(start, p);
            double v = 0;
            if (!whole_number_text(number, v)) return error = "bad number " + number, false;
            out.push_back({is_float ? Tok::Float : Tok::Integer, {}, v});
        } else if (is_name_start(c)) {
            const char* start = p;
            while (p < end && is_name_char(*p)) ++p;
            std::string name(start, p);
            // The two keywords get kinds of their own, so neither can serve as a name in the text
            // form.
            if (name == "template") out.push_back({Tok::Template, {}, 0});
            else if (name == "array") out.push_back({Tok::Array, {}, 0});
            else out.push_back({Tok::Name, name, 0});
        } else {
            return error = std::string("unexpected character '") + c + "'", false;
        }
    }
    return true;
}

// Little-endian: the bytes 78 56 34 12 give 0x12345678. The top byte is widened before its shift,
// since as an int a value of 0x80 or more would run into the sign bit.
uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Turns the binary records into the tokens the text form would give. Each record opens with a
// 16-bit code; some carry a payload, and a list record becomes one token per number. The doubles
// flag comes from the header and affects float lists alone.
bool tokenize_binary(const uint8_t* p, const uint8_t* end, bool doubles, std::vector<Token>& out, std::string& error) {
    // Compares with the bytes left instead of forming p + n, which could point past the buffer.
    auto need = [&](size_t n) { return static_cast<size_t>(end - p) >= n; };
    while (p < end) {
        if (!need(2)) return error = "cut short", false;
        uint16_t t = static_cast<uint16_t>(p[0] | p[1] << 8);
        p += 2;
        switch (t) {
            case 1:   // name
            case 2: {   // string, then its terminator token
                if (!need(4)) return error = "cut short", false;
                uint32_t n = get32(p);
                p += 4;
                if (!need(n)) return error = "cut short", false;
                out.push_back({t == 1 ? Tok::Name : Tok::String, std::string(reinterpret_cast<const char*>(p), n), 0});
                p += n;
                if (t == 2) {
                    if (!need(4)) return error = "cut short", false;
                    p += 4;
                }
                break;
            }
            case 3:
                if (!need(4)) return error = "cut short", false;
                out.push_back({Tok::Integer, {}, static_cast<double>(get32(p))});
                p += 4;
                break;
            case 5:
                if (!need(16)) return error = "cut short", false;
                out.push_back({Tok::Guid, {}, 0});
                p += 16;
                break;
            case 6:
            case 7: {
                if (!need(4)) return error = "cut short", false;
                uint32_t n = get32(p);
                p += 4;
                size_t each = t == 6 ? 4 : (doubles ? 8 : 4);
                // Dividing avoids the overflow that n times each could have where size_t is 32
                // bits. With 20 bytes left and 8-byte values, 20 / 8 is 2, so a list of 3 is
                // refused before anything is read.
                if (static_cast<size_t>(end - p) / each < n) return error = "cut short", false;
                for (uint32_t i = 0; i < n; ++i, p += each) {
                    double v;
                    if (t == 6) {
                        v = get32(p);
                    } else if (doubles) {
                        // Copied, not cast, because a value can start at any byte and p may not be
                        // aligned for a double.
                        std::memcpy(&v, p, 8);
                    } else {
                        float f;
                        std::memcpy(&f, p, 4);
                        v = f;
                    }
                    out.push_back({t == 6 ? Tok::Integer : Tok::Float, {}, v});
                }
                break;
            }
            case 10: out.push_back({Tok::OBrace, {}, 0}); break;
            case 11: out.push_back({Tok::CBrace, {}, 0}); break;
            case 14: out.push_back({Tok::OBracket, {}, 0}); break;
            case 15: out.push_back({Tok::CBracket, {}, 0}); break;
            case 18: out.push_back({Tok::Dot, {}, 0}); break;
            case 19: out.push_back({Tok::Comma, {}, 0}); break;
            case 20: out.push_back({Tok::Semicolon, {}, 0}); break;
            case 31: out.push_back({Tok::Template, {}, 0}); break;
            case 52: out.push_back({Tok::Array, {}, 0}); break;
            case 12: case 13: case 16: case 17: break;   // parentheses and angle brackets carry nothing here
            default: {
                // In binary the basic types have codes of their own. They become plain names here,
                // so parse_template and read_value see the same words as in a text file.
                static const std::map<uint16_t, const char*> types = {
                    {40, "WORD"}, {41, "DWORD"}, {42, "FLOAT"}, {43, "DOUBLE"}, {44, "CHAR"}, {45, "UCHAR"},
                    {46, "SWORD"}, {47, "SDWORD"}, {48, "VOID"}, {49, "LPSTR"}, {50, "UNICODE"}, {51, "CSTRING"}};
                auto it = types.find(t);
                if (it == types.end()) return error = "unknown token " + std::to_string(t), false;
                out.push_back({Tok::Name, it->second, 0});
            }
        }
    }
    return true;
}

struct Member {
    std::string type, name;
    std::vector<std::string> dims;   // each a number or the name of an earlier member
};
// The order of the members is the order of their bytes in XObject::data, so it must stay as
// declared.
struct Template {
    std::vector<Member> members;
};
using Templates = std::map<std::string, Template>;

// Applied separately to objects inside objects and to templates inside templates. A template with
// itself as a member consumes no tokens as it recurses, so this limit is what stops it.
constexpr int kMaxDepth = 64;
constexpr double kMaxArraySize = 4294967295.0;   // array sizes are DWORDs

// A recursive-descent parser over the token list with one cursor, i_. Methods return false once
// fail has set the error, and callers pass that straight up. Templates are stored as they are met,
// so a file's own template must come before the objects that use it; until then their type is
// unknown and their bodies are skipped.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, Templates& templates) : t_(tokens), templates_(templates) {}
    std::string error;

    // Reads templates and objects in any order until the tokens run out. On failure the objects
    // already finished stay in the vector, and XFile::parse clears them.
    bool parse_file(std::vector<std::unique_ptr<XObject>>& objects) {
        while (peek().kind != Tok::End) {
            Tok k = peek().kind;
            if (k == Tok::Template) {
                if (!parse_template()) return false;
            } else if (k == Tok::Name) {
                auto object = std::make_unique<XObject>();
                if (!parse_object(*object, 0)) return false;
                objects.push_back(std::move(object));
            } else if (k == Tok::Comma || k == Tok::Semicolon) {
                ++i_;
            } else {
                return fail("unexpected token at top level");
            }
        }
        return true;
    }

private:
    // Past the last token this yields End, so callers can test the kind without checking the
    // index, and a truncated file fails as a wrong token.
    const Token& peek() const {
        static const Token end;
        return i_ < t_.size() ? t_[i_] : end;
    }
    // Reports the cursor's place, counted from 0 in tokens, not in bytes or lines. Returning false
    // lets callers write return fail(...).
    bool fail(const std::string& what) {
        error = what + " (token " + std::to_string(i_) + ")";
        return false;
    }
    bool expect(Tok k, const char* what) {
        if (peek().kind != k) return fail(std::string("expected ") + what);
        ++i_;
        return true;
    }
    // Separators are passed over in runs of any length and mix, so "1;;,2" reads as "1 2".
    // Punctuation between values is therefore not checked, and binary files may leave it out.
    void skip_separators() {
        while (peek().kind == Tok::Comma || peek().kind == Tok::Semicolon) ++i_;
    }

    // Reads one definition with the cursor on the template keyword. The entry is stored only once
    // the closing brace is reached.
    bool parse_template() {
        ++i_;
        if (peek().kind != Tok::Name) return fail("expected template name");
        std::string name = t_[i_++].text;
        if (!expect(Tok::OBrace, "{")) return false;
        if (peek().kind == Tok::Guid) ++i_;
        Template def;
        while (peek().kind != Tok::CBrace) {
            // What the brackets name is not kept, so parse_object accepts any child in any known
            // template.
            if (peek().kind == Tok::OBracket) {   // restrictions or "...": children are allowed
                while (peek().kind != Tok::CBracket && peek().kind != Tok::End) ++i_;
                if (!expect(Tok::CBracket, "]")) return false;
                continue;
            }
            // The word array is optional here: the brackets after the name are what make a member
            // an array.
            if (peek().kind == Tok::Array) ++i_;
            if (peek().kind != Tok::Name) return fail("expected member type");
            Member m;
            m.type = t_[i_++].text;
            if (peek().kind != Tok::Name) return fail("expected member name");
            m.name = t_[i_++].text;
            while (peek().kind == Tok::OBracket) {
                ++i_;
                const Token& d = peek();
                if (d.kind == Tok::Integer) {
                    if (!(d.number >= 0 && d.number <= kMaxArraySize)) return fail("array size out of range");
                    // Stored as digits next to member names; read_members tells the two apart by
                    // the first character.
                    m.dims.push_back(std::to_string(static_cast<uint64_t>(d.number)));
                }
                else if (d.kind == Tok::Name) m.dims.push_back(d.text);
                else return fail("expected array size");
                ++i_;
                if (!expect(Tok::CBracket, "]")) return false;
            }
            if (!expect(Tok::Semicolon, ";")) return false;
            def.members.push_back(std::move(m));
        }
        ++i_;
        // Replaces a template of the same name, so a file's own definition wins over the default
        // one.
        templates_[name] = std::move(def);
        return true;
    }

    // Expects the cursor on the template name. The order is template name, optional object name,
    // brace, members as the template lays them out, then children until the closing brace. A GUID
    // is stepped over on either side of the opening brace.
    bool parse_object(XObject& o, int depth) {
        if (depth > kMaxDepth) return fail("objects nested too deep");
        o.template_name = t_[i_++].text;
        if (peek().kind == Tok::Name) o.name = t_[i_++].text;
        if (peek().kind == Tok::Guid) ++i_;
        if (!expect(Tok::OBrace, "{")) return false;
        if (peek().kind == Tok::Guid) ++i_;
        auto def = templates_.find(o.template_name);
        if (def == templates_.end()) return skip_body();   // unknown data: kept as an empty object
        if (!read_members(def->second, o, 0)) return false;
        // The members are complete by now, so a number or string left over means the data does not
        // match the template, and the object is refused.
        for (;;) {
            skip_separators();
            Tok k = peek().kind;
            if (k == Tok::CBrace) {
                ++i_;
                return true;
            }
            if (k == Tok::OBrace) {
                ++i_;
                // A name in braces points to an object defined elsewhere. Its object pointer stays
                // null, and XFile::resolve can look the name up.
                XObject::Child ref;
                if (peek().kind == Tok::Name) ref.reference = t_[i_++].text;
                if (peek().kind == Tok::Guid) ++i_;
                if (!expect(Tok::CBrace, "} after a reference")) return false;
                o.children.push_back(std::move(ref));
            } else if (k == Tok::Name) {
                XObject::Child child;
                child.object = std::make_unique<XObject>();
                if (!parse_object(*child.object, depth + 1)) return false;
                o.children.push_back(std::move(child));
            } else {
                return fail("unexpected token in " + o.template_name);
            }
        }
    }

    bool skip_body() {
        // Starts at 1 for the brace parse_object has consumed. For a body of "1; { 2; } }" the
        // level goes 1, 2, 1, 0, and the cursor ends just after the last brace.
        for (int level = 1; level > 0;) {
            Tok k = peek().kind;
            if (k == Tok::End) return fail("cut short");
            level += k == Tok::OBrace ? 1 : k == Tok::CBrace ? -1 : 0;
            ++i_;
        }
        return true;
    }

    // Appends the members to o.data in template order without padding. Nested templates write into
    // the same buffer, so the result is flat: a MeshFace of 3; 0,1,2; takes 16 bytes, and a Mesh
    // with 3 vertices and that one face takes 4 + 36 + 4 + 16 = 60.
    bool read_members(const Template& def, XObject& o, int depth) {
        if (depth > kMaxDepth) return fail("templates nested too deep");
        // A fresh map for each call: an array inside a nested template can take its size only from
        // that template's own earlier members.
        std::map<std::string, double> values;   // earlier scalar members, for array sizes
        for (const Member& m : def.members) {
            // A plain member is read once. Several dimensions multiply, so [2][3] reads six
            // values, and a size of 0 reads none and adds no bytes.
            uint64_t count = 1;
            for (const std::string& d : m.dims) {
                uint64_t n;
                if (std::isdigit(static_cast<unsigned char>(d[0]))) {
                    n = std::stoull(d);
                } else {
                    auto it = values.find(d);
                    if (it == values.end()) return fail("array size " + d + " unknown");
                    // Written as a negation so that a NaN, which fails both comparisons, is
                    // refused before the cast.
                    if (!(it->second >= 0 && it->second <= kMaxArraySize)) return fail("array size " + d + " out of range");
                    n = static_cast<uint64_t>(it->second);
                }
                // Every value takes at least one token: a larger count cannot be in the file.
                // Both factors are at most 32 bits, so the product cannot wrap.
                count *= n;
                // Checked after each dimension, which keeps count small enough for the next
                // multiplication and refuses a huge count before the loop starts filling memory.
                if (count > t_.size() - i_) return fail("array " + m.name + " larger than the file");
            }
            for (uint64_t k = 0; k < count; ++k) {
                double v = 0;
                if (!read_value(m.type, o, depth, v)) return false;
                // Arrays are not recorded, as no single value could stand for them.
                if (m.dims.empty()) values[m.name] = v;
            }
        }
        return true;
    }

    static void put(std::vector<uint8_t>& data, const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }

    // Reads one value of the named type: a string, a number of fixed width, or a whole nested
    // template. Only a number sets value, which read_members needs for later array sizes.
    bool read_value(const std::string& type, XObject& o, int depth, double& value) {
        if (type == "STRING" || type == "LPSTR" || type == "CSTRING" || type == "UNICODE") {
            skip_separators();
            if (peek().kind != Tok::String) return fail("expected a string");
            o.strings.push_back(t_[i_++].text);
            // The text goes to o.strings, and four zero bytes hold its place in the data. In
            // SkinWeights this puts nWeights at offset 4 and the first vertex index at offset 8.
            uint32_t placeholder = 0;
            put(o.data, &placeholder, 4);
            return true;
        }
        static const std::map<std::string, int> sizes = {{"WORD", 2}, {"SWORD", 2}, {"DWORD", 4}, {"SDWORD", 4},
                                                         {"CHAR", 1}, {"UCHAR", 1}, {"BYTE", 1},  {"FLOAT", 4},
                                                         {"DOUBLE", 8}};
        auto size = sizes.find(type);
        if (size == sizes.end()) {
            auto def = templates_.find(type);
            if (def == templates_.end()) return fail("unknown member type " + type);
            // Anything that is not a basic type must be a template already known; its members are
            // written in place, one level deeper.
            return read_members(def->second, o, depth + 1);
        }
        // Separators are skipped before a value, not after it, so those behind the last member are
        // left for the loop in parse_object.
        skip_separators();
        if (peek().kind != Tok::Integer && peek().kind != Tok::Float) return fail("expected a number");
        value = t_[i_++].number;
        if (type == "FLOAT") {
            // Converting a finite double beyond float's range is undefined, so it is refused.
            // Infinities and NaN have float forms and pass.
            if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
                return fail("number out of range for FLOAT");
            float f = static_cast<float>(value);
            put(o.data, &f, 4);
        } else if (type == "DOUBLE") {
            put(o.data, &value, 8);
        } else {
            // Signed or unsigned, the number must fit the member's width.
            const int bits = 8 * size->second;
            // For 16 bits the range is -32768 to 65535, so -1 and 65535 are both accepted and both
            // store FF FF. The type name does not narrow this to the signed or unsigned half.
            const double low = -std::ldexp(1.0, bits - 1), high = std::ldexp(1.0, bits) - 1;
            if (!(value >= low && value <= high)) return fail("number out of range for " + type);
            // A fraction is cut off: 2.7 is stored as 2. At this point the width is at most 32
            // bits, so each value in range fits an int64_t.
            int64_t whole = static_cast<int64_t>(value);
            put(o.data, &whole, size->second);   // little-endian: the low bytes come first
        }
        return true;
    }

    // Both are references: the token list and the template map must outlive the parser.
    const std::vector<Token>& t_;
    Templates& templates_;
    // Index of the next unread token. It moves only over tokens that exist, so it never exceeds
    // t_.size() and the subtraction in read_members cannot wrap.
    size_t i_ = 0;
};

// Checks the 16-byte header and picks the tokenizer. In "xof 0302txt 0032" the encoding sits at
// byte 8 and the float size at byte 12; the version at byte 4 is not looked at. The length test
// comes first so that these reads stay inside the buffer.
bool tokenize(const uint8_t* data, size_t size, std::vector<Token>& out, std::string& error) {
    if (size < 16 || std::memcmp(data, "xof ", 4) != 0) return error = "not a .x file", false;
    std::string format(reinterpret_cast<const char*>(data) + 8, 4);
    std::string float_size(reinterpret_cast<const char*>(data) + 12, 4);
    if (float_size != "0032" && float_size != "0064") return error = "unknown float size", false;
    if (format == "txt ") return tokenize_text(reinterpret_cast<const char*>(data) + 16,
                                               reinterpret_cast<const char*>(data) + size, out, error);
    if (format == "bin ") return tokenize_binary(data + 16, data + size, float_size == "0064", out, error);
    return error = "compressed .x files are not read", false;
}

// Runs the built-in text through the same tokenizer and parser as a file. The text holds no
// objects, so the object list stays empty. Each parse gets a new map, which keeps one file's
// templates from reaching the next.
Templates default_templates() {
    Templates templates;
    std::vector<Token> tokens;
    std::string error;
    const uint8_t* text = reinterpret_cast<const uint8_t*>(kDefaultTemplates);
    tokenize(text, std::strlen(kDefaultTemplates), tokens, error);
    std::vector<std::unique_ptr<XObject>> none;
    Parser(tokens, templates).parse_file(none);
    return templates;
}

// Looks at the object itself, then depth first through its children, so the first match in file
// order wins. References are passed over, not followed, so objects that refer to each other cannot
// cause a loop.
const XObject* find_named(const XObject& o, const std::string& name) {
    if (o.name == name) return &o;
    for (const XObject::Child& c : o.children)
        if (c.object)
            if (const XObject* hit = find_named(*c.object, name)) return hit;
    return nullptr;
}

}  // namespace

// The listed templates have fixed identifiers; others are built from the name. Mesh gives
// TID_D3DRMMesh, while SkinWeights gives TID_SkinWeights.
std::string XObject::template_id() const {
    static const std::map<std::string, std::string> ids = {
        {"Frame", "TID_D3DRMFrame"}, {"FrameTransformMatrix", "TID_D3DRMFrameTransformMatrix"},
        {"Mesh", "TID_D3DRMMesh"}, {"AnimationSet", "TID_D3DRMAnimationSet"}, {"Animation", "TID_D3DRMAnimation"},
        {"AnimationOptions", "TID_D3DRMAnimationOptions"}, {"AnimationKey", "TID_D3DRMAnimationKey"},
        {"Material", "TID_D3DRMMaterial"}, {"MeshMaterialList", "TID_D3DRMMeshMaterialList"},
        {"MeshNormals", "TID_D3DRMMeshNormals"}, {"MeshTextureCoords", "TID_D3DRMMeshTextureCoords"},
        {"TextureFilename", "TID_D3DRMTextureFilename"}, {"Header", "TID_DXFILEHeader"}};
    auto it = ids.find(template_name);
    return it != ids.end() ? it->second : "TID_" + template_name;
}

bool XObject::data_at(size_t offset, void* out, size_t bytes) const {
    // The second test subtracts so that offset + bytes cannot wrap. With 60 bytes of data, 4 bytes
    // at offset 56 can be read but 8 cannot, and out is then left untouched.
    if (offset > data.size() || bytes > data.size() - offset) return false;
    std::memcpy(out, data.data() + offset, bytes);
    return true;
}

// Replaces whatever was held before. On failure no objects remain, not even those read before the
// error. The message is written on success too, as an empty string, and null data fails with an
// empty one, so callers should go by the return value.
bool XFile::parse(const uint8_t* data, size_t size, std::string* error) {
    objects_.clear();
    std::string why;
    std::vector<Token> tokens;
    Templates templates = default_templates();
    bool ok = data && tokenize(data, size, tokens, why);
    if (ok) {
        Parser parser(tokens, templates);
        ok = parser.parse_file(objects_);
        why = parser.error;
    }
    if (!ok) objects_.clear();
    if (error) *error = why;
    return ok;
}

bool XFile::load(const std::string& path, std::string* error) {
    // Not a stream: a folder opens as one, and its first read throws.
    std::string bytes;
    if (!read_file(path, bytes)) {
        if (error) *error = "cannot open " + path;
        objects_.clear();
        return false;
    }
    // An empty file still passes a non-null pointer, so it is reported as not being a .x file.
    // Tokens and objects copy what they need, and bytes may go when this returns.
    return parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// Searches the top-level objects in file order, each with its whole subtree. The pointer belongs
// to this XFile and is invalid after the next parse or load; a name that is not found gives null.
const XObject* XFile::resolve(const std::string& name) const {
    for (const auto& o : objects_)
        if (const XObject* hit = find_named(*o, name)) return hit;
    return nullptr;
}

}  // namespace vant
