Parameter report
Device type: $$Type
Software version: $$Version
Date: $$Date

Laser
  Scan frequency: $$DECODE(LKS,3,300,4,350,5,400,6,450,7,500,8,550,9,600,:,650,;,700,<,750,=,800,$$LKS)
  Reading distance near: $$LKX  mm
  Reading distance far: $$LKY  mm
  Focus position: $$LKD
  Active scan lines: $$LKL
  Beam blanking: $$LKB
  Filter level: $$LKF
  Scan speed variant: $$LKV
  Dynamic rows in use: $$LKM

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
  Alignment offset: $$AFA  mm
  Autofocus mode: $$DECODE(AFM,0,Manual,1,Automatic,$$AFM)
  Preferred focus: $$AFV
  Focus window: $$AFW
  Background distance: $$AFZ  mm
  Focus limit low: $$AFL
  Focus limit high: $$AFU
  Offset high: $$AFB  mm
  Tilt low: $$AFC
  Tilt high: $$AFD

Output format
  Separator: $$TFA
  Header: $$TFC
  Terminator: $$TFT
  No-read string: $$TFS
  Reference text: $$TFQ
  Format mask: $$TFM
  Output string: $$TFP
  Element order: $$TFE
  First output element: $$DECODE_INDEX(TFE,0,0,0,Code,1,Code type,2,Code length,3,Reading counter,4,Quality,?)
  Last output element: $$INDEX(TFE,4,4)
$$CONTAINS(TFE,0)  The code itself is part of the output.$$ENDIF
  Output rules in use: $$TFI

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
  Code length: $$COaL

Code length b
  Code length: $$CObL

Code length c
  Code length: $$COcL

Code length F
  Code length: $$COFL

Code length n
  Code length: $$COnL

Match codes J
  Match code: $$MJC

Match codes O
  Match code: $$MOC

Match codes 0
  Match code: $$M0C

Match codes 1
  Match code: $$M1C

Match codes 2
  Match code: $$M2C

Match codes 3
  Match code: $$M3C

Match codes 4
  Match code: $$M4C

Match codes 5
  Match code: $$M5C

Match settings
  Match mode: $$DECODE(MSB,0,Off,1,Match,2,Mismatch,$$MSB)

Code verification
  Code verification: $$IF(CVT,1)on$$ELSE off$$ENDIF
  Verify digits: $$IF(CVD,1)on$$ELSE off$$ENDIF
  Verify check sum: $$IF(CVC,1)on$$ELSE off$$ENDIF

Network
  Network bus: $$DECODE(CNB,0,None,1,Bus master,2,Bus slave,$$CNB)
  Network interface: $$DECODE(CNI,00,Serial,01,Ethernet,$$CNI)

Device number
  Device number: $$DCN

Operating mode
  Controller link: $$DECODE(OML,0,Stand-alone,1,Controller,2,Network member,$$OML)
  Network member type: $$DECODE(OMT,0,Scanner,1,Controller,2,Gateway,$$OMT)

Quick start
  Calibration distance: $$OJD  mm
  Calibration focus: $$OJF
  Calibration module: $$OJM
  Calibration height: $$OJH  mm
  Calibration width: $$OJW  mm

Permanent storage
  Parameter storage: $$DECODE(PAS,0,Ask,1,External memory,2,Internal memory,$$PAS)

Data processing b
  Start position: $$DPbX
  End position: $$DPbY
  Start pattern position: $$DPbP
  End pattern position: $$DPbQ
  Minimum length: $$DPbA
  Maximum length: $$DPbW
  Strip leading zeros: $$IF(DPbz,1)on$$ELSE off$$ENDIF
  Pad output: $$IF(DPbp,1)on$$ELSE off$$ENDIF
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
  Input filter: $$DPbI
  Fill mode: $$DPbF
  Transfer mode: $$DPbT
  Header count: $$DPbH

Data processing c
  Start position: $$DPcX
  End position: $$DPcY
  Start pattern position: $$DPcP
  End pattern position: $$DPcQ
  Minimum length: $$DPcA
  Maximum length: $$DPcW
  Strip leading zeros: $$IF(DPcz,1)on$$ELSE off$$ENDIF
  Pad output: $$IF(DPcp,1)on$$ELSE off$$ENDIF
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
  Input filter: $$DPcI
  Fill mode: $$DPcF
  Transfer mode: $$DPcT
  Header count: $$DPcH

Data processing d
  Start position: $$DPdX
  End position: $$DPdY
  Start pattern position: $$DPdP
  End pattern position: $$DPdQ
  Minimum length: $$DPdA
  Maximum length: $$DPdW
  Strip leading zeros: $$IF(DPdz,1)on$$ELSE off$$ENDIF
  Pad output: $$IF(DPdp,1)on$$ELSE off$$ENDIF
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
  Input filter: $$DPdI
  Fill mode: $$DPdF
  Transfer mode: $$DPdT
  Header count: $$DPdH

Auto setup w
  Code type: $$DECODE(TDwL,0,Code 2/5 interleaved,1,Code 39,2,Code 128,3,EAN/UPC,$$TDwL)
  Code length range: $$TDwB
  Code orientation: $$DECODE(TDwI,0,Horizontal,1,Vertical,2,Any,$$TDwI)
  Check digit: $$IF(TDwF,1)on$$ELSE off$$ENDIF
  Print quality check: $$IF(TDwp,1)on$$ELSE off$$ENDIF
  Transmit check digit: $$IF(TDwt,1)on$$ELSE off$$ENDIF
  Reading time: $$TDwT  ms
  Sensitivity: $$TDws
  Scan count: $$TDwS

Illumination
  Brightness: $$IPB
  Exposure: $$IPE
  Delay: $$IPD
  Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)

Output rule 1
  Rule action: $$DECODE(CR1A,0,Pass,1,Replace,2,Suppress,$$CR1A)
  Rule target: $$DECODE(CR1B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR1B)

Output rule 2
  Rule action: $$DECODE(CR2A,0,Pass,1,Replace,2,Suppress,$$CR2A)
  Rule target: $$DECODE(CR2B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR2B)

Output rule 3
  Rule action: $$DECODE(CR3A,0,Pass,1,Replace,2,Suppress,$$CR3A)
  Rule target: $$DECODE(CR3B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR3B)

Output rule 4
  Rule action: $$DECODE(CR4A,0,Pass,1,Replace,2,Suppress,$$CR4A)
  Rule target: $$DECODE(CR4B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR4B)

Output rule 5
  Rule action: $$DECODE(CR5A,0,Pass,1,Replace,2,Suppress,$$CR5A)
  Rule target: $$DECODE(CR5B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR5B)

Output rule 6
  Rule action: $$DECODE(CR6A,0,Pass,1,Replace,2,Suppress,$$CR6A)
  Rule target: $$DECODE(CR6B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR6B)

Output rule 7
  Rule action: $$DECODE(CR7A,0,Pass,1,Replace,2,Suppress,$$CR7A)
  Rule target: $$DECODE(CR7B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR7B)

Output rule 8
  Rule action: $$DECODE(CR8A,0,Pass,1,Replace,2,Suppress,$$CR8A)
  Rule target: $$DECODE(CR8B,0,Whole code,1,Header,2,Code data,3,Terminator,$$CR8B)

Host ethernet
  IP address: $$ETI
  Gateway: $$ETG
  Subnet mask: $$ETM
  Port: $$ETP
  Address assignment: $$ETA
  Ethernet host interface: $$ETE

File transfer
  Server address: $$FTI

Distance configurations
  Configurations in use: $$ADA
  Assignment input 1: $$ADW
  Assignment input 2: $$ADX
  Assignment input 3: $$ADY
  Assignment input 4: $$ADZ
  Switching source: $$ADS
  Switching edge: $$ADL
  Switching delay: $$ADT

Distance configuration 1
  Reading distance: $$A1M  mm
  Focus position: $$A1F
  Scan speed variant: $$A1V
  Amplification: $$A1A
  Start of reading range: $$A1P
  End of reading range: $$A1Q
  Repetitions: $$A1R
  Code switching: $$A1S
  Contrast mode: $$A1C
  Scan window: $$A1W
  Dynamic focus: $$IF(A1D,1)on$$ELSE off$$ENDIF

Distance configuration 2
  Reading distance: $$A2M  mm
  Focus position: $$A2F
  Scan speed variant: $$A2V
  Amplification: $$A2A
  Start of reading range: $$A2P
  End of reading range: $$A2Q
  Repetitions: $$A2R
  Code switching: $$IF(A2S,1)on$$ELSE off$$ENDIF
  Contrast mode: $$IF(A2C,1)on$$ELSE off$$ENDIF
  Scan window: $$A2W
  Dynamic focus: $$IF(A2D,1)on$$ELSE off$$ENDIF

Distance configuration 3
  Reading distance: $$A3M  mm
  Focus position: $$A3F
  Scan speed variant: $$A3V
  Amplification: $$A3A
  Start of reading range: $$A3P
  End of reading range: $$A3Q
  Repetitions: $$A3R
  Code switching: $$A3S
  Contrast mode: $$A3C
  Scan window: $$A3W
  Dynamic focus: $$IF(A3D,1)on$$ELSE off$$ENDIF

Distance configuration 4
  Reading distance: $$A4M  mm
  Focus position: $$A4F
  Scan speed variant: $$A4V
  Amplification: $$A4A
  Start of reading range: $$A4P
  End of reading range: $$A4Q
  Repetitions: $$A4R
  Code switching: $$A4S
  Contrast mode: $$A4C
  Scan window: $$A4W
  Dynamic focus: $$IF(A4D,1)on$$ELSE off$$ENDIF

Distance configuration 5
  Focus position: $$A5F

Distance configuration 6
  Focus position: $$A6F

Distance configuration 7
  Focus position: $$A7F

Distance configuration 8
  Focus position: $$A8F

Background
  Background start: $$BGA
  Background end: $$BGB
  Background curve: $$BGW
  Second curve start: $$BGC
  Second curve end: $$BGD
  Second curve: $$BGV

Mounting position
  Mounting distance: $$OPV  mm
  Mounting position X: $$OPX
  Mounting position Y: $$OPY
  Mounting position Z: $$OPZ
  Mounting angle alpha: $$OPW
  Mounting angle beta: $$OPD
  Mounting angle gamma: $$OPG

Operating data
  Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
  Notebook: $$TXu
  Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
  Counters: $$CNh  $$CNs
  Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

Extra commands
$$Extras
