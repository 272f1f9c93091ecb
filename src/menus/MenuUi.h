#pragma once

namespace grondel {

class AudioClip;
class Canvas;
class Component;
class Entity;

/// What the two menu scenes' controllers share: the interface sound and the lock of their canvas.
namespace menu_ui {

/// Plays an interface sound once: on the audio controller's interface channel when one lives (it honours
/// the sound switch), else on an AudioSource of the owner's entity while the save record has sound on (a
/// menu scene opened on its own, without the main scene before it).
void PlayUiSfx(const Component& owner, const AudioClip* clip);

/// Switches the input of the canvas on `menu` (or its nearest parent canvas) off, so that no control of
/// the menu reacts any more.
void LockUi(Entity* menu);

}  // namespace menu_ui
}  // namespace grondel
