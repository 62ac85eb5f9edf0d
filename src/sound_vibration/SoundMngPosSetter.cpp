/*
 * Each tick copies this object's position and rotation to the sound manager, or does nothing when
 * there is none.
 */
#include "sound_vibration/SoundMngPosSetter.h"

#include "sound_vibration/SoundManager.h"

namespace SoundManagerGroup {

void SoundMngPosSetter::OnTick() {
  SoundManager* sm = SoundManager::Instance();
  if (!sm) return;
  platform::Transform& target = sm->transform();
  target.SetPosition(transform().position());
  target.SetRotation(transform().rotation());
}

}  // namespace SoundManagerGroup
