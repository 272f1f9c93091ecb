#pragma once

// The user interface's widgets at once, for the code that builds a screen of them: the canvas and its
// layout (Canvas, UiRect), what it draws (Graphic, Image, Text) and the controls (Selectable, Button,
// Slider).

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTransform.h"
