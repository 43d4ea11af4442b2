Parameter report
Device type: $$Type
Software version: $$Version
Date: $$Date

Imager
  Frame rate: $$DECODE(LKS,3,300 scans/s,4,350 scans/s,5,400 scans/s,6,450 scans/s,7,500 scans/s,8,550 scans/s,9,600 scans/s,:,650 scans/s,;,700 scans/s,<,750 scans/s,=,800 scans/s,$$LKS)
  Reading distance near: $$LKX  1/100mm
  Reading distance far: $$LKY  1/100mm
  Focus step: $$LKB  1/100mm
  Filter level: $$LKF  mm
  Exposure variant: $$LKV
  Marking method: $$LKE
  Image acquisition check: $$IF(LKD,1)on$$ELSE off$$ENDIF
  Gain limit: $$LKC

Reading gate
  Trigger input: $$IF(LTI,1)on$$ELSE off$$ENDIF
  Trigger mode: $$DECODE(LTM,0,Off,1,Switch input,2,Serial command,3,Start trigger 3,4,Start trigger 4,5,Start trigger 5,6,Start trigger 6,7,Start trigger 7,8,Start trigger 8,9,Focus trigger,$$LTM)
  Reading gate time: $$LTW  ms

Output condition
  Output condition: $$DECODE(SZE,0,Off,1,Good reads,2,Always,$$SZE)

Host interface
  Host baud rate: $$DECODE(HSB,1,300,2,600,3,1200,4,2400,5,4800,6,9600,7,19200,8,38400,9,57600,$$HSB)
  Host data format: $$HSD
  Host stop bits: $$HSS
  Handshake: $$DECODE(HSH,00,None,01,RTS/CTS,11,XON/XOFF,$$HSH)

Host protocol
  Protocol type: $$SPT
  Send DC1 first: $$IF(SPX,1)on$$ELSE off$$ENDIF
  Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
  Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
  Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
  Stop byte sent: $$SPG  (character $$INDEX_CHAR(SPG,0,1))
  Station name: $$SPN

Alignment
  Autofocus mode: $$DECODE(AFM,0,Manual,1,Automatic,2,Mode 2,3,Focus trigger,4,Mode 4,5,Mode 5,6,Mode 6,7,Mode 7,8,Mode 8,9,Mode 9,$$AFM)
  Preferred focus: $$AFV
  Focus window: $$AFW  mm

Output format
  Separator: $$TFA
  Terminator: $$TFT
  No-read string: $$TFS
  Reference text: $$TFQ

Device identity
  User text: $$DIU
  Device name: $$DIN

Ethernet
  IP address: $$ENA

Bus address
  Bus address: $$GN

Bus type
  Bus type: $$BT

Code length a
  Code active: $$IF(COaA,1)on$$ELSE off$$ENDIF
  Code length: $$COaL

Code length b
  Code active: $$IF(CObA,1)on$$ELSE off$$ENDIF
  Code length: $$CObL

Code length c
  Code active: $$IF(COcA,1)on$$ELSE off$$ENDIF
  Code length: $$COcL

Code length d
  Code active: $$IF(COdA,1)on$$ELSE off$$ENDIF
  Code length: $$COdL

Code length e
  Code active: $$IF(COeA,1)on$$ELSE off$$ENDIF
  Code length: $$COeL

Code length f
  Code active: $$IF(COfA,1)on$$ELSE off$$ENDIF
  Code length: $$COfL

Code length F
  Code active: $$IF(COFA,1)on$$ELSE off$$ENDIF
  Code length: $$COFL

Code length i
  Code active: $$IF(COiA,1)on$$ELSE off$$ENDIF
  Code length: $$COiL

Code length j
  Code active: $$IF(COjA,1)on$$ELSE off$$ENDIF
  Code length: $$COjL

Code length q
  Code active: $$IF(COqA,1)on$$ELSE off$$ENDIF
  Code length: $$COqL

Code length r
  Code active: $$IF(COrA,1)on$$ELSE off$$ENDIF
  Code length: $$COrL

Code properties
  Symbol quality check: $$DECODE(ATS,0,Off,1,On,$$ATS)

Regions of interest 0
  Region enabled: $$IF(RI0N,1)on$$ELSE off$$ENDIF
  Left: $$RI0X
  Top: $$RI0Y
  Width: $$RI0W  mm
  Height: $$RI0H  mm
  Region step x: $$RI0U
  Region step y: $$RI0V

Regions of interest 1
  Region enabled: $$IF(RI1N,1)on$$ELSE off$$ENDIF
  Left: $$RI1X
  Top: $$RI1Y
  Width: $$RI1W  mm
  Height: $$RI1H  mm
  Region step x: $$RI1U
  Region step y: $$RI1V

Regions of interest 2
  Region enabled: $$IF(RI2N,1)on$$ELSE off$$ENDIF
  Left: $$RI2X
  Top: $$RI2Y
  Width: $$RI2W  mm
  Height: $$RI2H  mm
  Region step x: $$RI2U
  Region step y: $$RI2V

Regions of interest 3
  Region enabled: $$IF(RI3N,1)on$$ELSE off$$ENDIF
  Left: $$RI3X
  Top: $$RI3Y
  Width: $$RI3W  mm
  Height: $$RI3H  mm
  Region step x: $$RI3U
  Region step y: $$RI3V

Picture output
  Left column: $$PIL
  Right column: $$PIR
  First grey column: $$PIA
  Last grey column: $$PIB
  Picture kind: $$PIF
  Picture output enabled: $$PIE
  Picture rows: $$PIN

Match settings
  Match mode: $$DECODE(MSB,0,Off,1,Match,2,Mismatch,$$MSB)

Code verification
  Code verification: $$IF(CVT,1)on$$ELSE off$$ENDIF

Network
  Network bus: $$DECODE(CNB,0,None,1,Bus master,2,Bus slave,$$CNB)
  Network interface: $$CNI

Device number
  Device number: $$DCN

Operating mode
  Controller link: $$DECODE(OML,0,Stand-alone,1,Controller,2,Network member,$$OML)
  Network member type: $$DECODE(OMT,0,Scanner,1,Controller,2,Gateway,$$OMT)

Quick start
  Calibration distance: $$OJD  mm
  Calibration focus: $$OJF  mm
  Calibration module: $$OJM  1/100mm
  Calibration height: $$OJH  mm
  Calibration width: $$OJW  mm

Permanent storage
  Parameter storage: $$DECODE(PAS,0,Ask,1,External memory,2,Internal memory,$$PAS)

Data processing b
  Start position: $$DPbX  1/100mm
  End position: $$DPbY
  Start pattern position: $$DPbP
  End pattern position: $$DPbQ
  Minimum length: $$DPbA
  Maximum length: $$DPbW
  Strip leading zeros: $$IF(DPbz,1)on$$ELSE off$$ENDIF
  Illumination: $$DECODE(DPbp,0,Continuous,1,Pulsed,2,Triggered,$$DPbp)
  Blank suppression: $$IF(DPbb,1)on$$ELSE off$$ENDIF
  Extract: $$IF(DPbe,1)on$$ELSE off$$ENDIF
  Delete: $$IF(DPbd,1)on$$ELSE off$$ENDIF
  Insert: $$IF(DPbi,1)on$$ELSE off$$ENDIF
  Output length: $$DPbL
  Replace from: $$DPbB
  Replace to: $$DPbC
  Insert position: $$DPbD
  Insert count: $$DPbE
  Field range: $$DPbG
  Justification: $$DPbJ
  Code orientation: $$DECODE(DPbI,0,Horizontal,1,Vertical,2,Any,$$DPbI)
  Fill mode: $$DPbF
  Transfer mode: $$DPbT
  Header count: $$DPbH

Data processing c
  Start position: $$DPcX  1/100mm
  End position: $$DPcY
  Start pattern position: $$DPcP
  End pattern position: $$DPcQ
  Minimum length: $$DPcA
  Maximum length: $$DPcW
  Strip leading zeros: $$IF(DPcz,1)on$$ELSE off$$ENDIF
  Illumination: $$DECODE(DPcp,0,Continuous,1,Pulsed,2,Triggered,$$DPcp)
  Blank suppression: $$IF(DPcb,1)on$$ELSE off$$ENDIF
  Extract: $$IF(DPce,1)on$$ELSE off$$ENDIF
  Delete: $$IF(DPcd,1)on$$ELSE off$$ENDIF
  Insert: $$IF(DPci,1)on$$ELSE off$$ENDIF
  Output length: $$DPcL
  Replace from: $$DPcB
  Replace to: $$DPcC
  Insert position: $$DPcD
  Insert count: $$DPcE
  Field range: $$DPcG
  Justification: $$DPcJ
  Code orientation: $$DECODE(DPcI,0,Horizontal,1,Vertical,2,Any,$$DPcI)
  Fill mode: $$DPcF
  Transfer mode: $$DPcT
  Header count: $$DPcH

Data processing d
  Start position: $$DPdX  1/100mm
  End position: $$DPdY
  Start pattern position: $$DPdP
  End pattern position: $$DPdQ
  Minimum length: $$DPdA
  Maximum length: $$DPdW
  Strip leading zeros: $$IF(DPdz,1)on$$ELSE off$$ENDIF
  Illumination: $$DECODE(DPdp,0,Continuous,1,Pulsed,2,Triggered,$$DPdp)
  Blank suppression: $$IF(DPdb,1)on$$ELSE off$$ENDIF
  Extract: $$IF(DPde,1)on$$ELSE off$$ENDIF
  Delete: $$IF(DPdd,1)on$$ELSE off$$ENDIF
  Insert: $$IF(DPdi,1)on$$ELSE off$$ENDIF
  Output length: $$DPdL
  Replace from: $$DPdB
  Replace to: $$DPdC
  Insert position: $$DPdD
  Insert count: $$DPdE
  Field range: $$DPdG
  Justification: $$DPdJ
  Code orientation: $$DECODE(DPdI,0,Horizontal,1,Vertical,2,Any,$$DPdI)
  Fill mode: $$DPdF
  Transfer mode: $$DPdT
  Header count: $$DPdH

Auto setup w
  Code active: $$IF(TDwA,1)on$$ELSE off$$ENDIF
  Rectangular codes: $$IF(TDwJ,1)on$$ELSE off$$ENDIF
  Minimum code size: $$TDwR
  Module size: $$TDwm
  Unstable lighting: $$IF(TDwU,1)on$$ELSE off$$ENDIF
  Gap tolerance: $$IF(TDwg,1)on$$ELSE off$$ENDIF
  Model: $$TDwn
  Mirrored: $$TDwo
  Error correction: $$TDwq
  Version range: $$TDwr
  Character set: $$TDwu
  Code type: $$DECODE(TDwL,0,Code 2/5 interleaved,1,Code 39,2,Code 128,3,EAN/UPC,$$TDwL)
  Code length range: $$TDwB
  Code orientation: $$DECODE(TDwI,0,Horizontal,1,Vertical,2,Any,$$TDwI)
  Check digit: $$IF(TDwF,1)on$$ELSE off$$ENDIF
  Print quality check: $$IF(TDwp,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(TDwt,1)on$$ELSE off$$ENDIF
  Reading time: $$TDwT  ms
  Sensitivity: $$TDws
  Scan mode: $$TDwS
  Symbol size range: $$TDwC
  Module size range: $$TDwD
  Rotation range: $$TDwE
  Quiet zone range: $$TDwG
  Header characters: $$TDwh
  Trailer characters: $$TDwi

Auto setup s
  Code active: $$IF(TDsA,1)on$$ELSE off$$ENDIF
  Rectangular codes: $$IF(TDsJ,1)on$$ELSE off$$ENDIF
  Minimum code size: $$TDsR
  Module size: $$TDsm
  Unstable lighting: $$IF(TDsU,1)on$$ELSE off$$ENDIF
  Gap tolerance: $$IF(TDsg,1)on$$ELSE off$$ENDIF
  Model: $$TDsn
  Mirrored: $$TDso
  Error correction: $$TDsq
  Version range: $$TDsr
  Character set: $$TDsu
  Code type: $$TDsL
  Code length range: $$TDsB
  Code orientation: $$TDsI
  Check digit: $$IF(TDsF,1)on$$ELSE off$$ENDIF
  Print quality check: $$IF(TDsp,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(TDst,1)on$$ELSE off$$ENDIF
  Reading time: $$TDsT  ms
  Sensitivity: $$TDss
  Scan mode: $$TDsS
  Symbol size range: $$TDsC
  Module size range: $$TDsD
  Rotation range: $$TDsE
  Quiet zone range: $$TDsG
  Header characters: $$TDsh
  Trailer characters: $$TDsi

Illumination
  Brightness: $$IPB
  Exposure: $$IPE
  Delay: $$IPD
  Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)
  Speed source: $$IPA
  Conveyor speed: $$IPV  mm/s
  External illumination: $$IF(IPe,1)on$$ELSE off$$ENDIF
  Conveyor speed: $$IPO  mm/s
  Contrast: $$IPC
  Gain: $$IPG
  Marking quality: $$IPQ
  Deviation: $$IPS
  External light: $$IPL
  Illumination pattern: $$DECODE(IPI,0,None,1,All LEDs,2,Outer ring,3,Outer and inner alternating,4,Left and right alternating,5,Inner ring,6,All left,7,All right,$$IPI)
  Image mirrored: $$IPH
  Erosion and dilation: $$IF(IPU,1)on$$ELSE off$$ENDIF
  Image left: $$IPv
  Image top: $$IPx
  Image width: $$IPw  mm
  Image height: $$IPy  mm
  Image rotated: $$IF(IPr,1)on$$ELSE off$$ENDIF

Assistant
  Assistant shows hints: $$IF(IAH,1)on$$ELSE off$$ENDIF
  Acquisition mode: $$IAM
  Acquisition start: $$IAS
  Acquisition format: $$IAF
  Images per reading: $$IAN
  Image quality: $$IAQ
  Image contrast: $$IAC
  Overlay codes: $$IF(IAO,1)on$$ELSE off$$ENDIF
  Binned images: $$IF(IAB,1)on$$ELSE off$$ENDIF
  JPEG images: $$IF(IAJ,1)on$$ELSE off$$ENDIF
  Rotated images: $$IF(IAR,1)on$$ELSE off$$ENDIF
  Image destination: $$IAD
  Image lighting: $$IAL

Reading distance minimum
  Nearest distance: $$OPA  mm

Parameter set main a
  First set in use: $$IF(DPaH,1)on$$ELSE off$$ENDIF

Result outputs
  Output 1 function: $$DECODE(ROA,00,Off,01,Good read,02,No read,03,Limit,04,Trend,05,Reference,06,Bar code present,07,Trigger,08,Diagnostics,09,Flash,10,Lesetakt,11,Blitzlicht,$$ROA)
  Output 1 inverted: $$IF(ROW,1)on$$ELSE off$$ENDIF
  Pulse length: $$ROf

Regions evaluated
  Regions evaluated: $$RET

Image acq condition
  Acquisition condition: $$DECODE(ICC,0,Always,1,Upper limit,2,Lower limit,3,Reference,$$ICC)
  Second condition: $$DECODE(ICS,0,None,1,Reference image,2,Limit image,$$ICS)
  Limit value: $$ICL
  Reference value: $$ICM

Multi picture
  Picture trigger: $$MPT

Gain control
  Gain level: $$GCL
  Gain profile: $$GCP
  Gain mode: $$GCM
  Gain minimum: $$GCN
  Gain maximum: $$GCX
  Gain steps: $$GCE

Operating data
  Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
  Notebook: $$TXu
  Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
  Counters: $$CNh  $$CNs
  Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

Extra commands
$$Extras
