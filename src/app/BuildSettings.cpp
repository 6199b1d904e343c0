/*
 * Holds the zero-initialised storage behind the settings that BuildSettings.h declares.
 */
#include "app/BuildSettings.h"

BuildSettingsData BuildSettings = {};
