/*
 * Collects start-up jobs and drives them through a JobManager. OnInitialise builds the manager and
 * hooks up its events, after which addToQueue can register jobs with their dependencies. The first
 * Update stamps the start time, which turns _pCanStartJobs true, and queues the jobs found on
 * child objects; from then on Update just advances the manager. With number ordering on,
 * dependencies are also derived from object names, and they are written into the jobs' own
 * _initDepends lists.
 */
#include "framework/InitialisationFacade.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "framework/InitialisationObject.h"

ISLE_REGISTER_TYPE(InitialisationFacade, "InitialisationFacade") {
    type.Base<engine::Behaviour>().Field("_orderByNumberPrefix", &InitialisationFacade::_orderByNumberPrefix);
}

bool InitialisationFacade::_pHasFinished() const { return !_jobManager || _jobManager->_pHasAllJobsFinished(); }

void InitialisationFacade::Log(const std::string& message, const engine::Object* o) {
    if constexpr (DO_DEBUG) engine::Log::Info("[InitialisationFacade] " + message, o);
}

void InitialisationFacade::OnInitialise() {
    TavikMonoSingleton::OnInitialise();
    _jobManager = std::make_unique<JobManager>(this);
    _jobManager->_pOnAllJobsFinished.Add([this] { OnAllJobsFinished(); });
    _jobManager->_pOnJobStarting.Add([](JobManager::IJob* job) { Log("Starting " + job->_pName()); });
    _jobManager->_pOnJobStarted.Add([](JobManager::IJob* job) { Log("Started " + job->_pName()); });
    _jobManager->_pOnJobFinished.Add([](JobManager::IJob* job) { Log("Finished " + job->_pName()); });
    _objects.clear();
}

void InitialisationFacade::addToQueue(InitialisationObject* obj) {
    if (!engine::IsAlive(obj)) return;
    const bool known = std::any_of(_objects.begin(), _objects.end(), [obj](const auto& o) { return o.get() == obj; });
    if (!known) {
        _objects.emplace_back(obj);
        // Must come before the dependency loop below, which then registers an edge just added to
        // this job. Edges added to other jobs reach the manager when those jobs are queued again.
        if (_orderByNumberPrefix) ChainByNumberPrefix();
    }
    if (!_jobManager) return;
    _jobManager->RegisterJob(&obj->AsJob(), false);
    for (const auto& dep : obj->_initDepends) {
        if (InitialisationObject* live = dep.get()) _jobManager->AddDependency(&obj->AsJob(), &live->AsJob());
    }
    // Enabled last, once its dependencies have been handed over.
    _jobManager->EnableJob(&obj->AsJob());
}

void InitialisationFacade::removeFromQueue(InitialisationObject* obj) {
    if (obj == nullptr) return;
    if (_jobManager) _jobManager->UnregisterJob(&obj->AsJob());
    // Also sweeps out entries whose object is gone.
    std::erase_if(_objects, [obj](const auto& o) { return o.get() == obj || !o; });
}

void InitialisationFacade::Update() {
    // Holds until the clock gives a positive time, so the block runs again if it still reads 0;
    // addToQueue tolerates the repeat.
    if (_queueStartTime <= 0.0f) {
        _queueStartTime = engine::Time::realtimeSinceStartup();
        // Children whose creation hook has not run (inactive ones) join now; children already
        // queued register the chain edges added to them since.
        for (int i = 0; i < transform().childCount(); ++i) {
            engine::SceneObject& child = transform().GetChild(i)->sceneObject();
            if (auto* job = child.GetComponent<InitialisationObject>()) addToQueue(job);
        }
    }
    if (_jobManager) _jobManager->Update();
}

void InitialisationFacade::OnAllJobsFinished() {
    if (_pOnFinished.IsEmpty()) return;
    // Listeners added during the call are dropped with the others.
    _pOnFinished.Invoke();
    _pOnFinished.Clear();
}

namespace {
bool IsDigitLed(const std::string& name) {
    return !name.empty() && std::isdigit(static_cast<unsigned char>(name.front())) != 0;
}

// Reads digits from pos and leaves pos behind them. With no digit there it returns 0 and does not
// move, which lets a missing part count as 0.
long long ReadNumber(const std::string& name, std::size_t& pos) {
    long long value = 0;
    while (pos < name.size() && std::isdigit(static_cast<unsigned char>(name[pos])) != 0) {
        value = value * 10 + (name[pos] - '0');
        // The cap leaves room for the next step: ten times 2^50 plus a digit still fits in 64
        // bits.
        if (value > (1LL << 50)) value = 1LL << 50;  // absurd prefixes saturate instead of overflowing
        ++pos;
    }
    return value;
}
}  // namespace

// Compares part by part as numbers, so "1.2 A" comes before "1.10 B", and "1" equals "1.0". Names
// without a leading digit come first and are equal among themselves. The loop ends because a
// further pass needs a dot that has just been consumed.
int InitialisationFacade::CompareByNumberPrefix(const std::string& a, const std::string& b) {
    const bool aDigit = IsDigitLed(a);
    const bool bDigit = IsDigitLed(b);
    if (!aDigit) return bDigit ? -1 : 0;
    if (!bDigit) return 1;
    std::size_t pa = 0;
    std::size_t pb = 0;
    for (;;) {
        const long long na = ReadNumber(a, pa);
        const long long nb = ReadNumber(b, pb);
        if (na != nb) return na < nb ? -1 : 1;
        if (pa < a.size() && a[pa] == '.') {
            ++pa;
            if (pb < b.size() && b[pb] == '.') ++pb;
        } else if (pb < b.size() && b[pb] == '.') {
            ++pb;
        } else {
            return 0;
        }
    }
}

void InitialisationFacade::ChainByNumberPrefix() {
    // The sort and the loop below dereference the entries, so dead ones have to go first.
    std::erase_if(_objects, [](const auto& o) { return !o; });
    // Stable: jobs that compare equal keep their list order, so repeated sorts agree and
    // never turn an earlier chain edge around.
    std::stable_sort(_objects.begin(), _objects.end(), [](const auto& x, const auto& y) {
        return CompareByNumberPrefix(x->name(), y->name()) < 0;
    });
    bool chaining = false;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        InitialisationObject* job = _objects[i].get();
        if (!chaining) {
            // The first numbered job starts the chain and gets no predecessor. For "Log", "1 A",
            // "2 B", "3 C", job "2 B" waits for "1 A" and "3 C" for "2 B", while "Log" stays
            // outside.
            chaining = IsDigitLed(job->name());
            continue;
        }
        InitialisationObject* previous = _objects[i - 1].get();
        const auto lists = [](InitialisationObject* owner, InitialisationObject* dep) {
            return std::any_of(owner->_initDepends.begin(), owner->_initDepends.end(),
                               [dep](const auto& d) { return d.get() == dep; });
        };
        // Never add the edge opposite to one already there: that would make a cycle.
        if (!lists(job, previous) && !lists(previous, job)) job->_initDepends.emplace_back(previous);
    }
}
