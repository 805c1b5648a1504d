#pragma once

// The vocabulary the windows are written in.
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Label.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/SysUtils.h"
#include "toolkit/Timer.h"
