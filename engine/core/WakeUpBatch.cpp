/*
 * Ties one SuspendAwake call to one ResumeAwake call, so leaving the scope early still resumes
 * waking.
 */
#include "engine/core/WakeUpBatch.h"

#include "engine/core/Lifecycle.h"

namespace engine {

WakeUpBatch::WakeUpBatch() { ObjectLifecycle::SuspendAwake(); }
WakeUpBatch::~WakeUpBatch() { ObjectLifecycle::ResumeAwake(); }

}  // namespace engine
