#pragma once
// The steps rbhost runs on a model by name, as the assistant would: each prints one line with its
// result, the values it computed or wrote, and the texts the model left or showed.
//
//   situation:dir=1,speed=2,min=100,max=300,height=20,length=40,module=0.35,scans=5
//   dof:module=0.35,min=100,max=500[,wanted=3]    frequency:350    trigger:1,2,1
//   host:32,1,1,2,1,1    focus:4,1,1500    lists    modules    goodread:TT=12ms\nCODE\nC128 CP=...
//   findcode    autosetup    bgteach    adjust    download[:permanent]
//
// A value left out of "situation" counts as not given (the model's own missing-value marker).
// "dof" writes the checked configurations into the parameters ("ADA", "A<i>F"), which "download"
// then sends to the device.

#include <ostream>
#include <string>

class DXPReaderBasis;
class GwCore;

namespace rbhost {

// Runs one step; false when the step is unknown or its arguments cannot be read (the line says
// why). A step the model refuses is printed as "failed" and still returns true.
bool RunStep(DXPReaderBasis& model, GwCore* frame, const std::string& step, std::ostream& out);

}  // namespace rbhost
