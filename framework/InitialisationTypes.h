#pragma once
// Small enumerations shared by the start-up queue and the services that use it.

/// The state a start-up job reports.
enum class InitialisationState { WAITING_TO_START = 0, INITIALISING = 1, FINISHED = 2 };

namespace TavikEngine {

/// When a service sets itself up.
enum class EInitializeType {
    AWAKE = 0,       ///< When its object is created.
    START = 1,       ///< On its first frame.
    MANUAL = 2,      ///< When its owner calls it.
    INIT_FACADE = 3  ///< As a start-up job of the queue.
};

/// In which per-frame pass a component works.
enum class EUpdateType { UPDATE = 0, FIXED_UPDATE = 1, LATE_UPDATE = 2, MANUAL = 3 };

}  // namespace TavikEngine
