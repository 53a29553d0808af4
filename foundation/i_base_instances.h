#pragma once
// How other programs of the same user find the running main programs. Each start of the main
// program keeps its folders in the "locations" section of `settings.ini` in its log folder;
// its configuration folder holds `session.ini`, one section a running instance, named by its
// number, whose `handle` is the process id, a blank and the name of the instance's owner-only
// channel (platform/local_channel.h).
#include <string>
#include <vector>

// The name the main program's session goes by: its configuration and log folders.
constexpr const char* mainSessionName = "Quorvale Vantor 4";

// The main program's log folder, which holds `settings.ini`, with a trailing "/".
std::string mainLogFolder();
// The configuration folder the main program last started with; empty when none has started.
std::string mainConfigFolder();

// A `handle` text: the process id, a blank, the channel's name.
std::string instanceHandle(long pid, const std::string& channel);
// False for a text of another form, or a channel name that would leave the channels' folder.
bool parseInstanceHandle(const std::string& handle, long& pid, std::string& channel);
// Whether a process of that id runs.
bool processRunning(long pid);
// The handles of the numbered sections of a session.ini, the lowest number first.
std::vector<std::string> instanceHandles(const std::string& sessionIniFile);
