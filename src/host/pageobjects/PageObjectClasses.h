#pragma once

#include "pageobjects/SceneHost.h"
#include "platform/com/Activation.h"

#include <list>

namespace Host {

/// Serves the host's page objects through CoCreateInstance() while it lives: collections, papers, views, layers
/// converters, fonts and the four kinds of resource. Make one before the first section.
class PageObjectClasses
{
public:
    PageObjectClasses();

private:
    std::list<ClassRegistration> m_registrations;
};

/// The object that a section's createScene() asks for.
CComPtr<IZrSceneHost> makeSceneHost();

} // namespace Host
