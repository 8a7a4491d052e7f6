#include "editor/lookandfeel/DoraviriLookAndFeel.h"

DoraviriLookAndFeel::DoraviriLookAndFeel (DrawableHolder* drawableHolder) : drawables (drawableHolder) {}
