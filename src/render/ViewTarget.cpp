/*
 * Lets a frame be drawn at a reduced size or with multisampling, then brings it to the window.
 * `begin` picks the window itself or an offscreen framebuffer and reports the size to draw at;
 * `end` must follow with the same window size, as it relies on the choice and sizes `begin` left
 * behind. The buffers are kept between frames and remade when the size or sample count changes.
 */
#include "render/ViewTarget.h"

#include "render/GlApi.h"

#include <algorithm>
#include <cmath>

namespace vm {

ViewTarget::~ViewTarget() { release(); }

void ViewTarget::release() {
  const GLuint fbos[2] = {drawFbo_, resolveFbo_};
  const GLuint buffers[3] = {colour_, depth_, resolveColour_};
  // OpenGL ignores zero names here, so this also works before the first `make`; the context must
  // still be current.
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, buffers);
  drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = 0;
  width_ = height_ = samples_ = 0;
}

void ViewTarget::make(int width, int height, int samples) {
  release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  glGenFramebuffers(1, &drawFbo_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete. A count of
  // 0 gives ordinary single-sample storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (samples > 1) {
    // Samples resolve only at the same size; stretching comes after, from this plain copy.
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void ViewTarget::begin(int windowWidth, int windowHeight, float scale, int samples, int& width, int& height) {
  const float share = std::clamp(scale, 0.25f, 1.0f);
  // A 1920 pixel width at scale 0.5 becomes 960; the lower bound of 1 keeps a minimised window
  // from asking for empty storage.
  width = std::max(1, static_cast<int>(std::lround(windowWidth * share)));
  height = std::max(1, static_cast<int>(std::lround(windowHeight * share)));
  offscreen_ = samples > 1 || width != windowWidth || height != windowHeight;
  if (!offscreen_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    return;
  }
  if (width != width_ || height != height_ || samples != samples_) make(width, height, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width, height);
}

void ViewTarget::end(int windowWidth, int windowHeight) {
  if (!offscreen_) return;
  GLuint source = drawFbo_;
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied, so the window's depth buffer does not receive the scene's depth.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    width_ == windowWidth ? GL_NEAREST : GL_LINEAR);
  // Leaves the window bound at its full size, as the direct path does, so later drawing is not
  // scaled down.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
}

}  // namespace vm
