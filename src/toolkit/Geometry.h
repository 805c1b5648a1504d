/*
 * Integer points and rectangles for layout, hit testing and clipping. Rectangles exclude their
 * right and bottom edges, so neighbours can share an edge without overlapping.
 */
#pragma once

#include <algorithm>

namespace fw {

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Half-open rectangle [left, right) x [top, bottom).
struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // FromSize(8, 0, 40, 13) gives {8, 0, 48, 13}.
  static constexpr TRect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(TPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr TRect Offset(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr TRect Intersect(const TRect& o) const {
    // Rectangles that do not meet give an inverted result: {0,0,10,10} and {20,0,30,10} yield
    // {20,0,10,10}, of width -10. Test Empty() before using its size.
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // Smallest rectangle holding both; an empty side is ignored.
  constexpr TRect Union(const TRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace fw
