/*
 * Keeps a tree of volume groups and works out their linear gains. Named parameters store clamped
 * decibels in a group, and gain() reads them afresh on each call, so nothing cached needs
 * updating.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"

namespace platform {

float AudioMixer::DecibelsToGain(float decibels) {
  if (!(decibels > SILENCE_DB)) return 0.0f;  // NaN is silence too
  return std::pow(10.0f, std::min(decibels, MAX_DB) / 20.0f);
}

// Gains multiply up the parent chain: -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01, and
// one silent ancestor gives 0.
float AudioMixerGroup::gain() const {
  float g = 1.0f;
  for (const AudioMixerGroup* at = this; at; at = at->_parent) g *= AudioMixer::DecibelsToGain(at->_volumeDb);
  return g;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
  auto group = std::make_unique<AudioMixerGroup>();
  group->_name = name;
  // Chosen before the push below, so the first group gets no parent rather than itself. The link
  // is a raw pointer and does not keep another mixer's group alive.
  group->_parent = parent ? parent.get() : (_groups.empty() ? nullptr : _groups.front().get());
  AudioMixerGroup* raw = group.get();
  _groups.push_back(std::move(group));
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), raw);  // shares the mixer's lifetime
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) {
  // With duplicate names the group added first wins.
  for (auto& g : _groups)
    if (g->_name == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
  return nullptr;
}

void AudioMixer::ExposeParameter(const std::string& name, const std::shared_ptr<AudioMixerGroup>& group) {
  if (!group) return;
  for (auto& p : _params)
    if (p.first == name) {
      p.second = group.get();
      return;
    }
  _params.emplace_back(name, group.get());
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
  for (auto& p : _params)
    if (p.first == name) {
      // NaN is tested first because std::clamp would let it through.
      p.second->_volumeDb = std::isnan(decibels) ? SILENCE_DB : std::clamp(decibels, SILENCE_DB, MAX_DB);
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
  for (auto& p : _params)
    if (p.first == name) {
      decibels = p.second->_volumeDb;
      return true;
    }
  return false;
}

}  // namespace platform
