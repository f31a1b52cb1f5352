#pragma once
// Tables with the index base the data gives them. Most tables of the system are one-based and
// grow as readers find records; a few (the airfields) are zero-based. Indexing outside the table
// is our own mistake, so debug builds assert on it with the bounds in the message.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vant {

template <class T, int32_t Base>
class BasedTable {
public:
    // Elements Base..upper, all reset to T{}. An upper below Base leaves the table empty.
    void redim(int32_t upper) {
        items_.assign(upper >= Base ? static_cast<size_t>(upper - Base + 1) : 0, T{});
    }
    // Elements Base..upper, keeping those that were there.
    void redim_preserve(int32_t upper) {
        items_.resize(upper >= Base ? static_cast<size_t>(upper - Base + 1) : 0);
    }
    void clear() { items_.clear(); }

    T& operator[](int32_t i) {
        assert(contains(i) && "table index outside its bounds");
        return items_[static_cast<size_t>(i - Base)];
    }
    const T& operator[](int32_t i) const {
        assert(contains(i) && "table index outside its bounds");
        return items_[static_cast<size_t>(i - Base)];
    }
    bool contains(int32_t i) const { return i >= Base && i <= upper(); }

    static constexpr int32_t lower() { return Base; }
    int32_t upper() const { return Base + static_cast<int32_t>(items_.size()) - 1; }
    int32_t size() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};

template <class T> using OneBasedTable = BasedTable<T, 1>;
template <class T> using ZeroBasedTable = BasedTable<T, 0>;

// A two-dimensional table with its own lower and upper bound per dimension, as the grids of
// cells, lattice heights and index tables are dimensioned. Stored row-major on the first index.
template <class T>
class Table2D {
public:
    void redim(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
        lo1_ = lo1; lo2_ = lo2;
        n1_ = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        n2_ = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
        items_.assign(static_cast<size_t>(n1_) * static_cast<size_t>(n2_), T{});
    }
    void clear() { n1_ = n2_ = 0; items_.clear(); }

    T& operator()(int32_t i, int32_t j) {
        assert(contains(i, j) && "table index outside its bounds");
        return items_[static_cast<size_t>(i - lo1_) * n2_ + static_cast<size_t>(j - lo2_)];
    }
    const T& operator()(int32_t i, int32_t j) const {
        assert(contains(i, j) && "table index outside its bounds");
        return items_[static_cast<size_t>(i - lo1_) * n2_ + static_cast<size_t>(j - lo2_)];
    }
    bool contains(int32_t i, int32_t j) const {
        return i >= lo1_ && i < lo1_ + n1_ && j >= lo2_ && j < lo2_ + n2_;
    }
    int32_t lower1() const { return lo1_; }
    int32_t upper1() const { return lo1_ + n1_ - 1; }
    int32_t lower2() const { return lo2_; }
    int32_t upper2() const { return lo2_ + n2_ - 1; }
    bool empty() const { return items_.empty(); }

private:
    int32_t lo1_ = 0, lo2_ = 0, n1_ = 0, n2_ = 0;
    std::vector<T> items_;
};

}  // namespace vant
