#pragma once
// The PNG reader and writer moved up to the platform, where both backends write screenshots.
#include "platform/PngFile.h"
