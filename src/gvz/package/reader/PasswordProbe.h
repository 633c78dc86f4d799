#pragma once

namespace GVZToolkit {

class GVZManifest;

/// Tests the package reader's password on the start of one resource of the manifest's first section. The cipher of
/// encrypted resources has no check of its own, so a wrong key only shows in what comes out of it.
///
/// Throws GVZInvalidPasswordException for a wrong password, and GVZDoesNotExistException when there is no section or
/// it has no resource of a role that is known to start with text.
void probePassword(GVZManifest& manifest);

} // namespace GVZToolkit
