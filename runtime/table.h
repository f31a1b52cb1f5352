#pragma once
// Tables with the index base the data gives them. Most tables of the system are one-based and
// grow as readers find records; a few (the airfields) are zero-based. Indexing outside the table
// is our own mistake: every build checks it with one unsigned compare and ends the program with
// the table's name, the index and the bounds, never touching memory outside the table.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vant {

// Ends the program through runtime's fatal-error path (runtime/fatal.h). Kept out of line so the
// checked access stays a compare and a rarely taken branch.
[[noreturn]] void table_index_failure(const char* name, int32_t index, int32_t lower, int32_t upper);
[[noreturn]] void table_index_failure(const char* name, int32_t i, int32_t j, int32_t lower1, int32_t upper1,
                                      int32_t lower2, int32_t upper2);

template <class T, int32_t Base>
class BasedTable {
public:
    BasedTable() = default;
    // name: the global's name, shown when an index misses the table.
    explicit BasedTable(const char* name) : name_(name) {}
    BasedTable(const BasedTable&) = default;
    BasedTable(BasedTable&&) noexcept = default;
    // Assignment takes the elements only: a table keeps the name it was defined with.
    BasedTable& operator=(const BasedTable& other) {
        items_ = other.items_;
        return *this;
    }
    BasedTable& operator=(BasedTable&& other) noexcept {
        items_ = std::move(other.items_);
        return *this;
    }

    // Elements Base..upper, all reset to T{}. An upper below Base leaves the table empty.
    void redim(int32_t upper) {
        items_.assign(upper >= Base ? static_cast<size_t>(upper - Base + 1) : 0, T{});
    }
    // Elements Base..upper, keeping those that were there.
    void redim_preserve(int32_t upper) {
        items_.resize(upper >= Base ? static_cast<size_t>(upper - Base + 1) : 0);
    }
    void clear() { items_.clear(); }

    T& operator[](int32_t i) { return items_[checked(i)]; }
    const T& operator[](int32_t i) const { return items_[checked(i)]; }
    bool contains(int32_t i) const { return i >= Base && i <= upper(); }

    static constexpr int32_t lower() { return Base; }
    int32_t upper() const { return Base + static_cast<int32_t>(items_.size()) - 1; }
    int32_t size() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const char* name() const { return name_ != nullptr ? name_ : "table"; }

private:
    // The unsigned difference wraps below Base, so one compare covers both bounds.
    size_t checked(int32_t i) const {
        const size_t k = static_cast<uint32_t>(i) - static_cast<uint32_t>(Base);
        if (k >= items_.size()) [[unlikely]] table_index_failure(name(), i, Base, upper());
        return k;
    }

    std::vector<T> items_;
    const char* name_ = nullptr;
};

template <class T> using OneBasedTable = BasedTable<T, 1>;
template <class T> using ZeroBasedTable = BasedTable<T, 0>;

// A two-dimensional table with its own lower and upper bound per dimension, as the grids of
// cells, lattice heights and index tables are dimensioned. Stored row-major on the first index.
template <class T>
class Table2D {
public:
    Table2D() = default;
    explicit Table2D(const char* name) : name_(name) {}
    Table2D(const Table2D&) = default;
    Table2D(Table2D&& other) noexcept : name_(other.name_) { *this = std::move(other); }
    // Assignment takes bounds and elements only: a table keeps the name it was defined with.
    Table2D& operator=(const Table2D& other) {
        take_shape(other);
        items_ = other.items_;
        return *this;
    }
    Table2D& operator=(Table2D&& other) noexcept {
        take_shape(other);
        items_ = std::move(other.items_);
        other.clear();   // its bounds must not outlive its elements
        return *this;
    }

    void redim(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
        lo1_ = lo1; lo2_ = lo2;
        n1_ = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        n2_ = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
        items_.assign(static_cast<size_t>(n1_) * static_cast<size_t>(n2_), T{});
    }
    void clear() { n1_ = n2_ = 0; items_.clear(); }

    T& operator()(int32_t i, int32_t j) { return items_[checked(i, j)]; }
    const T& operator()(int32_t i, int32_t j) const { return items_[checked(i, j)]; }
    bool contains(int32_t i, int32_t j) const {
        return i >= lo1_ && i < lo1_ + n1_ && j >= lo2_ && j < lo2_ + n2_;
    }
    int32_t lower1() const { return lo1_; }
    int32_t upper1() const { return lo1_ + n1_ - 1; }
    int32_t lower2() const { return lo2_; }
    int32_t upper2() const { return lo2_ + n2_ - 1; }
    bool empty() const { return items_.empty(); }
    const char* name() const { return name_ != nullptr ? name_ : "table"; }

private:
    size_t checked(int32_t i, int32_t j) const {
        const uint32_t a = static_cast<uint32_t>(i) - static_cast<uint32_t>(lo1_);
        const uint32_t b = static_cast<uint32_t>(j) - static_cast<uint32_t>(lo2_);
        if (a >= static_cast<uint32_t>(n1_) || b >= static_cast<uint32_t>(n2_)) [[unlikely]]
            table_index_failure(name(), i, j, lo1_, upper1(), lo2_, upper2());
        return static_cast<size_t>(a) * static_cast<size_t>(n2_) + b;
    }
    void take_shape(const Table2D& other) {
        lo1_ = other.lo1_;
        lo2_ = other.lo2_;
        n1_ = other.n1_;
        n2_ = other.n2_;
    }

    int32_t lo1_ = 0, lo2_ = 0, n1_ = 0, n2_ = 0;
    std::vector<T> items_;
    const char* name_ = nullptr;
};

}  // namespace vant
