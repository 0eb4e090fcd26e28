#pragma once
// The run data file: the inputs of a run, the same inputs labelled for a reader, and a fresh
// price series. Lines end in CR LF.

#include <functional>
#include <string>

#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps {

// Called every so many written steps with the number of steps written so far; returning false
// cancels the write (the file named fileName is then left as it was).
using WriteProgress = std::function<bool(double stepsWritten)>;

// Writes the file named m.fileName: input block, dash line, labelled block, dash line, then
// saveCount + 1 prices from initialValue (each step draws from m.random). The file is written
// beside its target under a temporary name and renamed over it only when complete, so a failed or
// cancelled write never destroys an earlier file.
Outcome WriteRunFile(ModelState& m, const WriteProgress& progress = {});

// Reads the input block of the file named m.fileName into KK, mu, sigma, s, c(1..s), d(1..s),
// alpha and alphaN(1..200). Reads into a scratch copy and commits only when the whole block was
// read and is sound; otherwise no field changes and the reason is returned.
Outcome ReadRunInputs(ModelState& m);

}  // namespace pricemaps
