#pragma once

// The loader library every game dialog's scene file starts from: the engine's
// widget, button and text classes (texts opening their fonts through the
// alias map), the toolkit's "ButtonEx", and the
// multilingual label and button. The dialog adds its own class's loader.

namespace stage::scenefile {
class LoaderLibrary;
}

namespace kartoval {

stage::scenefile::LoaderLibrary* makeDialogLoaderLibrary();

} // namespace kartoval
