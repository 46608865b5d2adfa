#pragma once
// Start-up and shutdown of the network library. Any program that links the library runs them
// without being asked: the start-up during static initialisation (before main/WinMain), the shutdown
// at exit. From the start-up on, the millisecond clock, the dated log, Winsock and the packet pool
// exist, and the starting thread is bound to the first processor.
//
// Both are callable again (tests do): the start-up keeps a running clock and log and logs that the
// network is already started; the shutdown stops what is running.

// Makes the millisecond clock, starts the log, starts the network (cNetBase::Init).
void NetLibraryStartup();
// Stops the network (cNetBase::Close), stops the log (end banner), frees the millisecond clock.
void NetLibraryShutdown();
