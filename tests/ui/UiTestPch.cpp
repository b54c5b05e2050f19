// The precompiled header of the screens' tests is built with this one source.
