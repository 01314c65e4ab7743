#pragma once

namespace vm {

/// Where the 3D view is drawn when it is not drawn straight into the window: a smaller picture
/// (`render.scale` below 1) and/or one of several samples a pixel, resolved and stretched onto the
/// window's picture afterwards, before the UI is painted over it at the window's own size.
class ViewTarget {
 public:
  ViewTarget() = default;
  ~ViewTarget();
  ViewTarget(const ViewTarget&) = delete;
  ViewTarget& operator=(const ViewTarget&) = delete;

  /// Binds the picture to draw the view into: the window's own when neither scaling nor samples
  /// are asked for. Sets the viewport to the picture's size, returned in `width` and `height`.
  void begin(int windowWidth, int windowHeight, float scale, int samples, int& width, int& height);
  /// Puts the view onto the window's picture (resolving samples, stretching a smaller picture) and binds it.
  void end(int windowWidth, int windowHeight);

 private:
  void release();
  void make(int width, int height, int samples);

  bool offscreen_ = false;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  /// The picture drawn into (multisampled when `samples_` > 1) and, for samples, a plain one it resolves into.
  unsigned drawFbo_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  unsigned resolveFbo_ = 0;
  unsigned resolveColour_ = 0;
};

}  // namespace vm
