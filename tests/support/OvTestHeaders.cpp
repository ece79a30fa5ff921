// Compiled only so that the precompiled headers the tests of a level share
// are made with those tests' own compile settings.
