#pragma once
// The reactive streams library, all of it.

#include "platform/rx/composite_disposable.h"
#include "platform/rx/debug.h"
#include "platform/rx/disposable.h"
#include "platform/rx/exceptions.h"
#include "platform/rx/frame_streams.h"
#include "platform/rx/observable.h"
#include "platform/rx/observer.h"
#include "platform/rx/reactive_dictionary.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
