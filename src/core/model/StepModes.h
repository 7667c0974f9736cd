// The step-mode enums live with the step rules in base; model code keeps including them from here.
#pragma once

#include "base/StepModes.h"
