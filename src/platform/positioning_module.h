#pragma once
#include "platform/geolocation.h"
#include <QObject>
#include <qcoro/qcorotask.h>

// The device's position on Qt Positioning, in the plugin dormek-positioning
// (platform/plugin_modules.h), loaded when the first position is asked for.
class PositioningModule
{
public:
    static constexpr const char *kPluginName = "dormek-positioning";

    virtual ~PositioningModule() = default;
    // One fix from the source `makeSource` makes (the default source without one); raises
    // LocationUnavailable when none came within the settings' time limit.
    virtual QCoro::Task<DevicePosition> currentPosition(LocationSettings settings, Geolocation::SourceMaker makeSource) = 0;
};

#define DORMEK_POSITIONING_MODULE_IID "in.dormek.PositioningModule/1"
Q_DECLARE_INTERFACE(PositioningModule, DORMEK_POSITIONING_MODULE_IID)
