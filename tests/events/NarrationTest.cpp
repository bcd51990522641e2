// Thought bubbles beside the reticle and the subtitle line: their timing, replacement, and what
// happens when the level lacks the bubble template.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/events/DialogueText.h"
#include "game/events/Subtitle.h"
#include "game/events/objThought.h"
#include "game/interaction/Interactable.h"
#include "tests/events/EventWorld.h"

namespace nw::test {
namespace {

// The bubble template (its text half transparent), a locked note with a thought line, and the
// subtitle with its box.
const std::string kObjects = R"(
  { "name": "Bubble", "tag": "Dialogue", "position": [0, -50, 0], "children": [
      { "name": "Text", "components": [ { "component": "TextMesh", "color": [1, 1, 1, 0.6] },
                                        { "component": "DialogueText" } ] } ] },
  { "name": "Note", "components": [ { "component": "BoxCollider" },
      { "component": "Interactable", "locked": true },
      { "component": "objThought", "LockedText": "It will not open.", "InteractText": "A letter.", "duration": 2 } ] },
  { "name": "Screen", "components": [ { "component": "Canvas" } ], "children": [
      { "name": "Box", "components": [ { "component": "Image", "color": [0, 0, 0, 0] } ] },
      { "name": "Line", "components": [ { "component": "Text" }, { "component": "Subtitle", "box": "Screen/Box" } ] } ] })";
const std::string kReticle = R"({ "name": "Reticle", "position": [0, 0, 1], "components": [ { "component": "Reticle" } ] })";

struct NarrationWorld : EventWorld {
  NarrationWorld() : EventWorld(1, kObjects, "", kReticle) {}
  objThought* thought() { return w.Find("Note")->GetComponent<objThought>(); }
  // A shown bubble is a root object with the template's name but without its Dialogue tag, so the
  // template itself is not counted.
  int Bubbles() {
    int n = 0;
    for (GameObject* g : w.scene().roots()) n += g->name() == "Bubble" && g->tag() != "Dialogue";
    return n;
  }
};

TEST(Thought, ARefusedUseShowsTheLockedRemarkFadingInHoldingAndOut) {
  NarrationWorld n;
  // The note is locked, so this use is refused and the thought shows LockedText rather than
  // InteractText.
  n.w.Find("Note")->GetComponent<Interactable>()->Action();
  DialogueText* bubble = n.thought()->lastBubble();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetComponent<TextMesh>()->text, "It will not open.");
  const float lift = bubble->transform().position().y - n.w.Find("Player/Body/Head/Eyes/Main Camera/Reticle")->transform().position().y;
  // The height above the reticle is random between 0.085 and 0.25; the small slack covers float
  // rounding.
  EXPECT_GE(lift, 0.085f - 1e-4f);
  EXPECT_LE(lift, 0.25f + 1e-4f);
  EXPECT_FLOAT_EQ(bubble->alpha(), 0);
  n.w.StepSeconds(0.5);
  // Half of the 1 s fade-in towards the template's alpha of 0.6: 0.6 * 0.5 = 0.3.
  EXPECT_NEAR(bubble->alpha(), 0.3f, 0.03f);
  n.w.StepSeconds(1);  // faded in, held for 2 s: the template's own alpha
  EXPECT_FLOAT_EQ(bubble->alpha(), 0.6f);
  // Now 3.5 s after the use, half a second into the fade-out that began at 3 s.
  n.w.StepSeconds(2);
  EXPECT_LT(bubble->alpha(), 0.6f);
  EXPECT_EQ(n.Bubbles(), 1);
  n.w.StepSeconds(0.6);  // 1 + 2 + 1 s after the use
  EXPECT_EQ(n.Bubbles(), 0);
}

TEST(Thought, ASecondUseReplacesTheBubbleWithinASixthOfTheFadeOut) {
  NarrationWorld n;
  n.thought()->Action(false);
  n.w.StepSeconds(1.5);
  // Held as a Ref, which turns false once its object is destroyed; a raw pointer could not be
  // tested after that.
  Ref<DialogueText> first = n.thought()->lastBubble();
  const float firstY = first->transform().position().y;
  n.thought()->Action(false);
  Ref<DialogueText> second = n.thought()->lastBubble();
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(second->transform().position().y, firstY) << "a new random height";
  // A sixth of the 1 s fade-out is about 0.17 s, so after 0.2 s the old bubble must be gone while
  // the new one stays.
  n.w.StepSeconds(0.2);
  EXPECT_FALSE(first) << "the first bubble is gone";
  EXPECT_TRUE(second);
}

TEST(Thought, EmptyTextsAndAMissingTemplateShowNothing) {
  NarrationWorld n;
  n.thought()->interactText.clear();
  n.thought()->Action(false);
  EXPECT_EQ(n.Bubbles(), 0);

  // This world lacks only the template: the text and the reticle are there, so a null lastBubble
  // comes from the missing template alone.
  EventWorld bare(1, R"({ "name": "Note", "components": [ { "component": "BoxCollider" }, { "component": "Interactable" },
                          { "component": "objThought", "InteractText": "A letter." } ] })", "", kReticle);
  EXPECT_TRUE(bare.w.log().Contains("DialogueObject missing!"));
  bare.w.Find("Note")->GetComponent<objThought>()->Action(false);
  bare.w.Step();
  EXPECT_EQ(bare.w.Find("Note")->GetComponent<objThought>()->lastBubble(), nullptr);
}

TEST(SubtitleLine, FadesToEightyFivePercentHoldsThreeSecondsAndFadesOut) {
  NarrationWorld n;
  auto* line = n.w.Find("Screen/Line")->GetComponent<Subtitle>();
  auto* text = n.w.Find("Screen/Line")->GetComponent<Text>();
  auto* box = n.w.Find("Screen/Box")->GetComponent<Image>();
  line->NewSubtitle("Where am I?");
  EXPECT_EQ(text->text, "Where am I?");
  n.w.StepSeconds(0.3);
  // 0.425 is half of 0.85 and is reached after 0.3 s, so the fade-in takes 0.6 s.
  EXPECT_NEAR(line->alpha(), 0.425f, 0.03f);
  n.w.StepSeconds(0.4);
  EXPECT_LT(line->alpha(), 0.85f);
  EXPECT_GT(line->alpha(), 0.8f);
  // The box reaches 0.55 when the words reach 0.85; half way, with the words at 0.425, it stands
  // at 0.275.
  EXPECT_NEAR(box->color.a, line->alpha() / 0.85f * 0.55f, 1e-4) << "the box fades with the words";
  n.w.StepSeconds(3);
  EXPECT_LT(line->alpha(), 0.85f);
  n.w.StepSeconds(1);
  EXPECT_FLOAT_EQ(line->alpha(), 0);
  // Fading changes the alpha and leaves the red of the words at 1.
  EXPECT_FLOAT_EQ(text->color.r, 1);
}

TEST(SubtitleLine, ANewLineCutsTheRunningOneAndStartsFromNothing) {
  NarrationWorld n;
  auto* line = n.w.Find("Screen/Line")->GetComponent<Subtitle>();
  line->NewSubtitle("First");
  n.w.StepSeconds(1);
  line->NewSubtitle("Second");
  EXPECT_FLOAT_EQ(line->alpha(), 0);
  // The first line would have held until 3.6 s and would now be 4.3 s old; the second, 3.3 s old,
  // is still in its own hold. An alpha above 0.8 therefore shows that the first line's fade-out no
  // longer runs.
  n.w.StepSeconds(3.3);  // the first line would be fading out by now
  EXPECT_GT(line->alpha(), 0.8f);
  EXPECT_EQ(n.w.Find("Screen/Line")->GetComponent<Text>()->text, "Second");
}

}  // namespace
}  // namespace nw::test
