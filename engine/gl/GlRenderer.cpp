#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gl/RendererState.h"
#include "engine/gl/Shaders.h"
#include "engine/render/Camera.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/xr/XRManager.h"

namespace nw::gl {

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

constexpr float kBloomStrength = 1.2f;  // of the glow added back over the picture
constexpr float kAberration = 0.01f;    // red and blue apart at the picture's corners, in uv

}  // namespace

GlRenderer::Impl::Impl(Engine& e)
    : engine(e), fonts(e.config().contentDir), painter(batch, quad, cache, fonts) {
  quadMesh = std::make_shared<const Mesh>(primitives::Quad());
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
}

bool GlRenderer::Impl::Build(std::string& error) {
  // The richest common program, so a driver that cannot build the lit stage says so at once.
  shaders::LitVariant richest;
  richest.spotShadows = richest.softShadows = richest.normalMap = 1;
  richest.cubeShadows = 2;
  richest.plainLights = 1;
  auto program = std::make_unique<Program>();
  if (!program->Build("lit", shaders::kLitVertex, shaders::LitFragment(richest).c_str(), error)) return false;
  litPrograms.emplace(richest.Key(), std::move(program));
  shaders::CompositeVariant every{true, true, true, true, true, true};
  auto composite = std::make_unique<Program>();
  if (!composite->Build("composite", shaders::kQuadVertex, shaders::CompositeFragment(every).c_str(), error)) return false;
  compositePrograms.emplace(every.Key(), std::move(composite));
  return depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) &&
         quad.Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, error) &&
         blur.Build("blur", shaders::kQuadVertex, shaders::kBlurFragment, error) &&
         glow.Build("glow", shaders::kQuadVertex, shaders::kGlowFragment, error);
}

namespace {

Program* Variant(std::unordered_map<int, std::unique_ptr<Program>>& programs, int key, const char* label,
                 const char* vertex, const std::string& fragment) {
  auto [it, fresh] = programs.try_emplace(key);
  if (fresh) {
    auto program = std::make_unique<Program>();
    std::string error;
    if (program->Build(label, vertex, fragment.c_str(), error)) it->second = std::move(program);
    else Log::Error("Renderer: " + error);
  }
  return it->second.get();
}

}  // namespace

Program* GlRenderer::Impl::Lit(const shaders::LitVariant& variant) {
  return Variant(litPrograms, variant.Key(), "lit", shaders::kLitVertex, shaders::LitFragment(variant));
}

Program* GlRenderer::Impl::Composite(const shaders::CompositeVariant& variant) {
  return Variant(compositePrograms, variant.Key(), "composite", shaders::kQuadVertex, shaders::CompositeFragment(variant));
}

RenderStats GlRenderer::Impl::Frame(GLuint out, int width, int height, bool finish) {
  const auto start = Clock::now();
  RenderStats stats;
  drawCalls = 0;
  batch.ResetCounters();
  RenderWorld* world = RenderWorld::Of(engine);
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!world) {
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return stats;
  }
  cache.Collect();
  prepareMs = 0;
  beam = BeamView{};
  const auto gatherStart = Clock::now();
  GatherLights();
  GatherMeshes();
  prepareMs += Ms(gatherStart, Clock::now());
  const auto shadowStart = Clock::now();
  const Camera* eye = Camera::main(engine);
  RenderShadows(eye ? eye->transform().position() : Vec3(0.0f));
  if (timePasses) glFinish();
  const auto sceneStart = Clock::now();
  stats.shadowMs = Ms(shadowStart, sceneStart);

  std::vector<Camera*> cameras;
  for (Camera* c : world->cameras().items())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  stats.cameras = static_cast<int>(cameras.size());

  // Cameras drawing into textures first, so the screen's cameras see this frame's pictures.
  std::vector<Camera*> screenCameras;
  for (Camera* c : cameras) {
    if (!c->targetTexture) {
      screenCameras.push_back(c);
      continue;
    }
    const GpuTexture& target = cache.TargetOf(c->targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    const int tw = c->targetTexture->width(), th = c->targetTexture->height();

    DrawCamera(*c, Viewport{static_cast<int>(c->rect.x * tw), static_cast<int>(c->rect.y * th),
                            std::max(1, static_cast<int>(c->rect.z * tw)), std::max(1, static_cast<int>(c->rect.w * th))},
               false);
  }

  const QualityLevel& level = world->quality().current();
  Camera* main = Camera::main(engine);
  int samples = std::min(level.msaaSamples, maxSamples);
  if (main && !main->allowMSAA) samples = 0;
  const int sw = std::max(1, static_cast<int>(std::lround(width * level.resolutionScale)));
  const int sh = std::max(1, static_cast<int>(std::lround(height * level.resolutionScale)));
  targets.Ensure(sw, sh, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFramebuffer());
  glViewport(0, 0, sw, sh);
  glClearColor(0, 0, 0, 0);  // alpha: how much each pixel glows, for the bloom
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const XRManager* xr = engine.Get<XRManager>();
  const bool headset = xr && xr->subsystemsRunning();
  for (Camera* c : screenCameras) {
    const Viewport vp{static_cast<int>(c->rect.x * sw), static_cast<int>(c->rect.y * sh),
                      std::max(1, static_cast<int>(c->rect.z * sw)), std::max(1, static_cast<int>(c->rect.w * sh))};
    DrawCamera(*c, vp, headset && c == main);
  }
  if (targets.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.framebuffer);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  if (timePasses) glFinish();
  const auto postStart = Clock::now();
  stats.sceneMs = Ms(sceneStart, postStart);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  PostAndComposite(out, width, height, screenCameras);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  PaintOverlays(width, height, screenCameras);

  // The interface over every camera, lowest sorting order first.
  std::vector<Canvas*> canvases;
  for (Canvas* c : world->canvases().items())
    if (c->renderMode == RenderMode::ScreenSpaceOverlay && c->isActiveAndEnabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(world->screen().width()), 0.0f,
                                 static_cast<float>(world->screen().height()), -1.0f, 1.0f);
  for (Canvas* c : canvases) painter.Paint(*c, pixels);
  if (hudVisible) PaintHud(width, height);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);

  stats.drawCalls = drawCalls + batch.drawCalls();
  if (timePasses) glFinish();
  const auto submitted = Clock::now();
  stats.submitMs = Ms(start, submitted);
  stats.postMs = Ms(postStart, submitted);
  stats.prepareMs = prepareMs;
  if (finish) {
    glFinish();
    stats.finishMs = Ms(submitted, Clock::now());
  }
  return stats;
}

void GlRenderer::Impl::PostAndComposite(GLuint out, int width, int height, const std::vector<Camera*>& screenCameras) {
  // The effects of the main camera, or of the last camera that has any, apply to the picture.
  Camera* main = Camera::main(engine);
  Camera* source = main;
  if (!source || (!source->GetComponent<PostProcessing>() && !source->GetComponent<FilmGrain>()))
    for (Camera* c : screenCameras)
      if (c->GetComponent<PostProcessing>() || c->GetComponent<FilmGrain>()) source = c;
  const QualityLevel& level = RenderWorld::Of(engine)->quality().current();
  const PostProcessSettings* post = nullptr;
  float grain = 0;
  if (source) {
    // A camera whose record nobody writes (a level played on its own, without the settings
    // object) shows the graphics level's own effects.
    if (const auto* pp = source->GetComponent<PostProcessing>(); pp && pp->isActiveAndEnabled())
      post = pp->active() ? pp->active() : &level.effects;
    if (const auto* fg = source->GetComponent<FilmGrain>(); fg && fg->visible()) grain = static_cast<float>(fg->strength) / 100.0f;
  }
  // The lowest level gives every effect up.
  if (!level.postEffects) post = nullptr, grain = 0;

  const Mat4 unit = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
  auto pass = [&](GLuint framebuffer, int w, int h, Program& program, GLuint input) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, w, h);
    batch.Begin(program, unit);
    batch.Add(input, Vec2(0), Vec2(1), Vec2(0), Vec2(1), Color(1.0f));
    batch.Flush();
  };
  auto blurInto = [&](const GLuint framebuffers[2], const GLuint pictures[2], int w, int h, GLuint input, Vec2 step) {
    blur.Use();
    blur.Set("uStep", Vec2(step.x, 0));
    pass(framebuffers[0], w, h, blur, input);
    blur.Use();
    blur.Set("uStep", Vec2(0, step.y));
    pass(framebuffers[1], w, h, blur, pictures[0]);
    return pictures[1];
  };
  glDisable(GL_BLEND);
  GLuint picture = targets.color;
  // The story moments' blur: its radius is a share of the picture's width.
  if (post && post->BlurEnabled && post->BlurRadius > 0) {
    const float aspect = static_cast<float>(targets.width) / static_cast<float>(targets.height);
    picture = blurInto(targets.pingFramebuffer, targets.ping, targets.width, targets.height, picture,
                       Vec2(post->BlurRadius, post->BlurRadius * aspect));
  }
  // Bloom and the beam: what glows, a quarter of the size, blurred there, added over the picture.
  GLuint glowPicture = 0;
  const bool bloom = post && post->BloomEnabled;
  if (bloom || (post && beam.on)) {
    glow.Use();
    glow.Set("uTexel", Vec2(1.0f / static_cast<float>(targets.width), 1.0f / static_cast<float>(targets.height)));
    glow.Set("uBloom", bloom ? 1.0f : 0.0f);
    glow.Set("uInverseViewProj", beam.inverseViewProj);
    glow.Set("uEye", beam.eye);
    glow.Set("uBeamPos", beam.on ? beam.position : Vec4(0.0f));
    glow.Set("uBeamDir", beam.direction);
    glow.Set("uBeamColor", beam.color);
    pass(targets.bloomFramebuffer[1], targets.bloomWidth, targets.bloomHeight, glow, picture);
    glowPicture = blurInto(targets.bloomFramebuffer, targets.bloom, targets.bloomWidth, targets.bloomHeight,
                           targets.bloom[1],
                           Vec2(1.5f / static_cast<float>(targets.bloomWidth), 1.5f / static_cast<float>(targets.bloomHeight)));
  }

  shaders::CompositeVariant effects;
  effects.bloom = glowPicture != 0;
  effects.aberration = post && post->ChromaticAbberationEnabled;
  effects.toneMapping = post && post->ToneMappingEnabled;
  effects.colorGrading = post && post->ColorGradingEnabled;
  effects.vignette = post && post->VignetteEnabled && post->VignettePower > 0;
  effects.grain = grain > 0;
  Program* composite = Composite(effects);
  if (!composite) composite = &quad;
  composite->Use();
  composite->Set("uTexture", 0);
  composite->Set("uBloomTexture", 1);
  composite->Set("uBloom", kBloomStrength);
  composite->Set("uAberration", kAberration);
  composite->Set("uVignette", post ? std::max(post->VignettePower, 0.0f) : 0.0f);
  composite->Set("uGrain", grain);
  composite->Set("uSeed", static_cast<float>(std::fmod(engine.time().unscaledTime * 7.31, 97.0)));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glowPicture);
  glActiveTexture(GL_TEXTURE0);
  pass(out, width, height, *composite, picture);
}

void GlRenderer::Impl::PaintOverlays(int width, int height, const std::vector<Camera*>& screenCameras) {
  const Mat4 unit = glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
  glViewport(0, 0, width, height);
  batch.Begin(quad, unit);
  for (Camera* c : screenCameras)
    for (const ScreenOverlay* o : RenderWorld::Of(engine)->OverlaysOf(c)) {
      const Color color = o->overlayColor();
      if (color.a <= 0) continue;
      // In the headset the main camera covers both eyes' halves, so one rectangle darkens both.
      batch.Add(cache.white(), Vec2(c->rect.x, c->rect.y), Vec2(c->rect.x + c->rect.z, c->rect.y + c->rect.w), Vec2(0),
                Vec2(1), color);
    }
  batch.Flush();
}

void GlRenderer::Impl::PaintHud(int width, int height) {
  if (hudLines.empty()) return;
  const float line = 18;
  const float boxHeight = line * static_cast<float>(hudLines.size()) + 12;
  const float top = static_cast<float>(height);
  batch.Begin(quad, glm::ortho(0.0f, static_cast<float>(width), 0.0f, top, -1.0f, 1.0f));
  batch.Add(cache.white(), Vec2(0, top - boxHeight), Vec2(std::min(760.0f, static_cast<float>(width)), top), Vec2(0),
            Vec2(1), Color(0, 0, 0, 0.6f));
  std::string text;
  for (const auto& l : hudLines) text += l + "\n";
  painter.PaintText(text, "DejaVuSansMono", line, Vec2(8, top - boxHeight), Vec2(740, boxHeight - 6),
                    TextAnchor::UpperLeft, Color(0.85f, 1.0f, 0.85f, 1.0f));
  batch.Flush();
}

// ---------------------------------------------------------------------------------------------

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(Engine& engine, std::string* error) {
  auto impl = std::make_unique<Impl>(engine);
  std::string why;
  if (!impl->Build(why)) {
    if (error) *error = why;
    return nullptr;
  }
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

RenderStats GlRenderer::Render(GLuint framebuffer, int width, int height, bool finish) {
  impl_->hudVisible = hudVisible;
  impl_->timePasses = timePasses;
  impl_->hudLines = hudLines;
  return impl_->Frame(framebuffer, width, height, finish);
}

int GlRenderer::msaaSamples() const { return impl_->targets.samples; }

}  // namespace nw::gl
