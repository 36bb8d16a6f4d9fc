#pragma once

// Points the analysis at the program's data files (the soil matrices) in
// <program folder>/../share/kerv when that folder exists, as in a build tree
// or a relocated installation; otherwise the installed folder is used.
void UseDataFolderBesideProgram();
