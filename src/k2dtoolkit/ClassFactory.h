#pragma once

/// What a host hands to a renderer so that it makes the objects of a stream in the host's own classes. Nothing here
/// makes drawing objects, so it is only passed along.
class KT_Class_Factory
{
public:
    virtual ~KT_Class_Factory() = default;
};
