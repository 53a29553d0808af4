#pragma once
// A CUPS scheduler of the tests' own: cupsd on a private socket, with its configuration,
// spool, logs and output in a fresh folder, started once per test program and stopped by its
// pid at the end (or signalled by the kernel when the program dies). Its one queue, the default, drives the virtual PDF printer of
// printer-driver-cups-pdf (its PPD: papers, resolutions) and writes each job as a PDF file
// through the scheduler's file device. The test process's CUPS_SERVER names the socket (and
// CUPS_SERVERROOT the private folder), so every client in it, the toolkit's print support
// included, sees this scheduler alone. It runs as whatever user the tests run as.
#include <string>
#include <vector>

class CupsQueue {
public:
    static constexpr const char* kQueue = "QvTest";

    // The scheduler of the test program, started on first use; started() false when it
    // could not be (the reason in failure).
    static CupsQueue& shared();
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    bool started() const { return pid > 0; }
    // Adds the queue (again), enabled, as the default; removes it.
    bool addQueue();
    bool removeQueue();
    // Waits until the scheduler holds no job; false after a minute.
    bool waitForJobs() const;
    // The file the queue writes each job to.
    std::string output() const { return folder + "/out/job.pdf"; }

    std::string folder;
    std::string socket;
    std::string failure;
    int pid = 0;

private:
    CupsQueue() = default;
    void start();
    void stop();
    bool admin(const std::vector<std::string>& arguments) const;
};
