#pragma once
// The split diagonal of every terrain cell and the classes of its two halves (records'
// ClaseTransicion holds half B, the triangle with the edge toward z + 1, and ClaseTransicion1
// half A): 1 ordinary land, 2 water, 11 coast.
namespace vant {

// Chooses the diagonals so that borders between land types follow the triangles, gives both
// halves of each cell their class and rewrites its land type to match, then carries land types
// 5 and 6 out to the edges of the terrain. Runs once per flight after the photo tiles are placed.
void DefineDiagonales();

}  // namespace vant
