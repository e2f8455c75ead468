#pragma once

// Whether the build wrote a vendor's key into its map page: a page without
// its key shows no map.
bool mapVendorKeyConfigured(int mapType);
