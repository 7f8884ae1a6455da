// Compiled only to build the precompiled header that the module libraries reuse.
