#pragma once
// 128-bit integers, for the products that 64 bits cannot hold: coordinates of figures reach
// 2^32 and the ellipse stepping's error terms the fourth power of a box's size.

namespace raster {

__extension__ typedef __int128 Wide;

} // namespace raster
