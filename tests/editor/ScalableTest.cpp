/*
 * Checks how a scale factor spreads through a component tree, and that setting the current factor
 * again lays nothing out.
 */
#include "editor/shell/Scalable.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct ScalableBox : juce::Component, Scalable
{
    // No test here sets bounds, so the count comes from setScaleFactor alone.
    void resized() override { ++layouts; }
    int layouts = 0;
};
} // namespace

TEST (Scalable, ANewFactorReachesScalableChildrenAndLaysOutAgain)
{
    ScalableBox parent, child, grandchild, besideGrandchild;
    juce::Component plain;
    parent.addChildComponent (child);
    parent.addChildComponent (plain);
    // The grandchild is Scalable but hangs under a plain component, while besideGrandchild has
    // Scalable parents all the way up.
    plain.addChildComponent (grandchild);
    child.addChildComponent (besideGrandchild);

    EXPECT_EQ (parent.getScaleFactor(), 1.0f);
    parent.setScaleFactor (1.0f);
    EXPECT_EQ (parent.layouts, 0);

    parent.setScaleFactor (1.25f);
    EXPECT_EQ (parent.getScaleFactor(), 1.25f);
    EXPECT_EQ (parent.layouts, 1);
    EXPECT_EQ (child.getScaleFactor(), 1.25f);
    EXPECT_EQ (child.layouts, 1);
    // Each Scalable passes it on to its own children; a plain component in between stops it.
    EXPECT_EQ (besideGrandchild.getScaleFactor(), 1.25f);
    EXPECT_EQ (grandchild.getScaleFactor(), 1.0f);
    EXPECT_EQ (grandchild.layouts, 0);
}
