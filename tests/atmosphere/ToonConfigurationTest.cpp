// The toon lighting's configuration: the globals it publishes, the ramp it bakes (with its
// integral under both names the shaders have used), and one configuration in use at a time.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ShaderGlobals.h"
#include "game/atmosphere/ToonStandardConfiguration.h"

namespace nw::test {
namespace {

class ToonConfiguration : public ::testing::Test {
 protected:
  void TearDown() override {
    if (ToonStandardConfiguration* in = ToonStandardConfiguration::Instance()) in->OnDisable();
    ToonStandardConfiguration::assets().clear();
  }
  ShaderGlobals globals;
  LogCapture log;
};

TEST_F(ToonConfiguration, PublishesWrapEnergyAndTheDabsTransform) {
  ToonStandardConfiguration c;
  c.RefreshShaderDefines(globals);
  EXPECT_FLOAT_EQ(globals.GetFloat("_DiffuseWrapAmount"), 0.5f);
  EXPECT_TRUE(globals.IsKeywordEnabled("DIFFUSE_WRAP_ON"));
  EXPECT_FALSE(globals.IsKeywordEnabled("DIFFUSE_WRAP_OFF"));
  EXPECT_TRUE(globals.IsKeywordEnabled("ENERGY_CONSERVATION_OFF"));
  const Mat4 m = globals.GetMatrix("_InvSpecularDabsTransform");
  // Row r, column k is m[k][r].
  EXPECT_NEAR(m[0][0], 0.866f, 0.001f);
  EXPECT_NEAR(m[1][0], 0.5f, 0.001f);
  EXPECT_NEAR(m[0][1], -0.5f, 0.001f);
  EXPECT_NEAR(m[1][1], 0.866f, 0.001f);
  EXPECT_EQ(m[2][2], 0.0f);
  EXPECT_EQ(m[3][3], 0.0f);

  c.DiffuseWrapEnabled = false;
  c.EnergyConservationEnabled = true;
  c.DabsScale = 2;
  c.RefreshShaderDefines(globals);
  EXPECT_TRUE(globals.IsKeywordEnabled("DIFFUSE_WRAP_OFF"));
  EXPECT_FALSE(globals.IsKeywordEnabled("DIFFUSE_WRAP_ON"));
  EXPECT_TRUE(globals.IsKeywordEnabled("ENERGY_CONSERVATION_ON"));
  EXPECT_FALSE(globals.IsKeywordEnabled("ENERGY_CONSERVATION_OFF"));
  EXPECT_NEAR(globals.GetMatrix("_InvSpecularDabsTransform")[0][0], 0.433f, 0.001f);
}

TEST_F(ToonConfiguration, TheBakedRampFollowsTheGradientAndItsIntegralGoesOutUnderBothNames) {
  ToonStandardConfiguration c;
  c.ToonGradientTestbed.keys = {{0.0f, Color(0, 0, 0, 1)}, {1.0f, Color(1, 0.5f, 0.25f, 1)}};
  c.ApplyToonGradient(512, globals);
  ASSERT_TRUE(c.ToonGradientRasterized);
  EXPECT_EQ(c.ToonGradientRasterized->width(), 512);
  EXPECT_EQ(c.ToonGradientRasterized->wrapMode, WrapMode::Clamp);
  EXPECT_NEAR(c.ToonGradientRasterized->GetPixel(511, 0).r, 1.0f, 0.003f);
  EXPECT_NEAR(c.ToonGradientRasterized->GetPixel(256, 0).g, 0.5f * 256 / 511, 0.003f);
  // The sum of 512 evenly spaced samples of a ramp to 1 is 256, over 512 / 2: 1.
  EXPECT_NEAR(c.RampIntegral.r, 1.0f, 0.0001f);
  EXPECT_NEAR(c.RampIntegral.g, 0.5f, 0.0001f);
  EXPECT_EQ(globals.GetTexture("_LightRamp"), c.ToonGradientRasterized);
  EXPECT_EQ(globals.GetColor("_LightRampIntegral"), c.RampIntegral);
  EXPECT_EQ(globals.GetColor("_RampIntegral"), c.RampIntegral);

  // Refreshing again keeps the baked ramp instead of wiping or re-baking it.
  const TextureRef baked = c.ToonGradientRasterized;
  c.RefreshShaderDefines(globals);
  EXPECT_EQ(c.ToonGradientRasterized, baked);
  EXPECT_EQ(globals.GetTexture("_LightRamp"), baked);
}

TEST_F(ToonConfiguration, WithoutAnAssetADefaultIsUsedAndTheStartSaysSo) {
  ToonStandardConfiguration::RuntimeLoad();
  ASSERT_TRUE(ToonStandardConfiguration::Instance());
  EXPECT_TRUE(ToonStandardConfiguration::Instance()->isDefaultInstance);
  EXPECT_TRUE(log.Contains("No Toon Standard Configuration included in build!"));
}

TEST_F(ToonConfiguration, TheFirstRealOneReplacesTheDefaultAndASecondIsRemoved) {
  ToonStandardConfiguration::Instance();  // a default, made on first use
  auto first = std::make_shared<ToonStandardConfiguration>();
  auto second = std::make_shared<ToonStandardConfiguration>();
  ToonStandardConfiguration::assets() = {first, second};
  first->OnEnable(globals);
  EXPECT_EQ(ToonStandardConfiguration::Instance(), first.get());
  EXPECT_TRUE(globals.GetTexture("_LightRamp"));
  second->OnEnable(globals);
  EXPECT_TRUE(log.Contains("Only one ToonStandardConfiguration allowed at a time.  Deleting one of them"));
  EXPECT_EQ(ToonStandardConfiguration::assets().size(), 1u);
  EXPECT_EQ(ToonStandardConfiguration::Instance(), first.get());
  first->OnDisable();
  EXPECT_EQ(ToonStandardConfiguration::assets().size(), 1u);
  // Cleared: the next reader takes the first asset again.
  EXPECT_EQ(ToonStandardConfiguration::Instance(), first.get());
}

}  // namespace
}  // namespace nw::test
