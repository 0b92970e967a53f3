// ResourceFile: finds and reads the game's resource files (the .csv tables) in the resource
// folder: by default "Resources" beside the executable.
#pragma once

#include <string>

/// Full path of a resource: `name` itself when absolute, else inside the resource folder.
std::string resourceFullPath(const std::string& name);
/// The whole file's bytes; empty when it is missing or unreadable.
std::string readResourceFile(const std::string& name);
/// Points resource lookups at another folder (tests, packaged builds).
void setResourceDirectory(const std::string& directory);
