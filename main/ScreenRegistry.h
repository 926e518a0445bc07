#pragma once

// Makes the application delegate, every screen class and every cell class
// known by name to the main loop and the interface file.
void registerApplicationClasses();
