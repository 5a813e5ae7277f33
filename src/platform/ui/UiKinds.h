#pragma once
// The component kinds of the UI library: rect transforms, canvases, images, texts, sliders,
// buttons and outlines.

namespace platform {

class KindRegistry;

void registerUiKinds(KindRegistry& kinds);

} // namespace platform
