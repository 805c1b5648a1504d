#pragma once

// The vocabulary the windows are written in.
#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Form.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/MediaPlayer.h"
#include "platform/ProgressBar.h"
#include "platform/Resources.h"
#include "platform/SysUtils.h"
#include "platform/Timer.h"
