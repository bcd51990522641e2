/*
 * Builds an OpenGL context through EGL in a fixed order: open a display, bind desktop OpenGL, find
 * a config if one is needed, create the context, make it current with no surface. When a step
 * fails, what the earlier ones acquired is released and the caller gets null. The finished object
 * owns display and context until its destructor.
 */
#include "engine/window/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

namespace nw {

namespace {

// A display returned from here is already initialised, so the caller has to terminate it.
EGLDisplay OpenDisplay() {
  // Surfaceless first: it needs neither X nor a render node, which is what CI machines have.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
      epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base")) {
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  // Also reached when the surfaceless platform is offered but does not initialise.
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

EGLConfig ChooseConfig(EGLDisplay d) {
  const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig succeeds even when nothing matches, so the count decides as well.
  if (!eglChooseConfig(d, attribs, &config, 1, &count) || count < 1) return nullptr;
  return config;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = why;
    return nullptr;
  };
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) return fail("no EGL display (is Mesa's libegl-mesa0 installed?)");
  // EGL binds OpenGL ES by default, so this has to come before eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    eglTerminate(display);
    return fail("EGL cannot drive desktop OpenGL");
  }
  // Without EGL_KHR_no_config_context a config is still needed, even though nothing draws to it.
  const bool noConfig = epoxy_has_egl_extension(display, "EGL_KHR_no_config_context");
  EGLConfig config = noConfig ? EGL_NO_CONFIG_KHR : ChooseConfig(display);
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    eglTerminate(display);
    return fail("EGL gives no OpenGL 3.3 core context");
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    eglTerminate(display);
    return fail("the OpenGL context cannot be made current without a surface");
  }
  // From here the destructor does the cleanup, so the failure paths above release by hand.
  std::unique_ptr<OffscreenContext> out(new OffscreenContext);
  out->display_ = display;
  out->context_ = context;
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) out->rendererName_ = name;
  return out;
}

OffscreenContext::~OffscreenContext() {
  // Let go of the context first: EGL puts off destroying one that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

}  // namespace nw
