#pragma once
// One job on a worker thread while the interface thread waits with a busy cursor.
#include "foundation/i_base_types.h"

// Runs the job (called with no sender) on a worker thread and returns when it has finished;
// an exception of the job is thrown again here.
void LongJob(const TNotifyEvent& onStart);
