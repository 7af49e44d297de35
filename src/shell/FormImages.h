#pragma once

// The pictures of the export form's buttons and lamps, under the names its layout gives them.

namespace tool {

// Registers every picture once; later calls do nothing.
void registerFormImages();

} // namespace tool
