#pragma once
// The standard descriptors 0, 1 and 2, taken up at the start of a program that may have been
// started with some of them closed (`2>&-`, or a parent that closed them). The kernel hands out
// the lowest free descriptor, so without this the first file the program opens (the temporary
// file of a save) would become its standard error, and a progress line or a message written
// there would land inside the saved file.
//
// A closed descriptor is opened on /dev/null in the direction opposite to its use: standard
// input write-only, standard output and standard error read-only. A later read or write through
// it then fails as it failed while it was closed, so a table written to a closed standard output
// is still reported as not written, and nothing is ever written into a file by mistake.

namespace pricemaps {

// Call first thing in main, before any file is opened. Returns false only when a closed
// descriptor could not be taken up (no /dev/null); the caller should then end at once.
bool TakeUpClosedStandardDescriptors();

}  // namespace pricemaps
