#pragma once
// The UI toolkit that game code includes: canvases, rectangles, images, text labels, buttons,
// the input field, the scroll list and the event system.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class GameObject;
class Transform;

// A new UI object with a RectTransform (anchored at the parent's centre, 100 x 100).
RectTransform* CreateUiObject(std::string name, Transform* parent);
// A canvas object (overlay unless given a camera) with its RectTransform.
Canvas* CreateCanvas(std::string name, int sortingOrder = 0);

}  // namespace platform
