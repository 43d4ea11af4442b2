#pragma once
// RepositorySource: where the script and report managers find the parameter and operating-data
// repositories of the device they serve. They ask it at every use instead of keeping the pointers,
// because the operating data is read anew (and its repository replaced) while they live.

class EwRepository;

class RepositorySource {
public:
    RepositorySource() = default;
    virtual ~RepositorySource() = default;
    RepositorySource(const RepositorySource&) = delete;
    RepositorySource& operator=(const RepositorySource&) = delete;

    virtual EwRepository* Parameters() const = 0;
    virtual EwRepository* OperatingData() const = 0;
};

// Two repositories a holder names itself, for holders without a source of their own (tests, fuzz
// targets, tools): the holder sets them here whenever it replaces one, and the managers see the
// change at their next use. It holds the pointers, never a reference into the holder.
class RepositoryPair : public RepositorySource {
public:
    explicit RepositoryPair(EwRepository* parameters = nullptr, EwRepository* opData = nullptr)
        : m_pParameters(parameters), m_pOpData(opData)
    {
    }
    EwRepository* Parameters() const override { return m_pParameters; }
    EwRepository* OperatingData() const override { return m_pOpData; }
    void SetParameters(EwRepository* parameters) { m_pParameters = parameters; }
    void SetOperatingData(EwRepository* opData) { m_pOpData = opData; }

private:
    EwRepository* m_pParameters;
    EwRepository* m_pOpData;
};
