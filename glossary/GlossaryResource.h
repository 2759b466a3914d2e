#pragma once

#include <string>
#include <vector>

#include "glossary/DefKu.h"

// Reading the glossary resource "Defs-Ku.plist": a property list whose root is an array of dictionaries.
// Every readable entry is appended in file order. What cannot be read (a missing or unreadable file, a root
// that is not an array, an element that is not a dictionary or lacks a required text) is skipped with one
// line on the platform log for each problem; the user is shown nothing and no good entry is lost.

// Appends the entries of the main bundle's "Defs-Ku" resource of type "plist".
void loadDefinitions(std::vector<DefKu>& defsArray);

// Appends the entries of the property list at a path; the step above, for any file.
void loadDefinitionsFromFile(const std::string& path, std::vector<DefKu>& defsArray);
